#!/usr/bin/env bash
# Ardour 7's GUI, as a user drives it, on a session of eight tracks with a Corvane module on each
# (three Orvolts among them) and Ardour's own ACE Amplifier: the first Orvolt's editor is opened
# and closed a number of times from the mixer, the session is saved and Ardour is quit. A run
# fails when Ardour does not exit cleanly, such as glibc's heap checks aborting it while it frees
# the session ("corrupted size vs. prev_size", "free(): invalid next size", ...).
#
# Usage: run_gui_quit_test.sh <build dir> [runs, default 5] [openings per run, default 4]
# The build dir holds the five bundles (scripts/build.sh's, or any CMake build of the tree).
# Needs xvfb, openbox, xdotool, imagemagick and ardour. Everything runs in a temporary HOME on a
# private X display; KEEP_WORK=1 keeps it (logs, screenshots of each run).
# TRACKS="Orvolt Wendal ..." sets the tracks' modules (default: eight, three of them Orvolts); a
# word vst3:Some_Name stands for any other VST3 plug-in of that name ("_" for a space), whose
# bundle lies under EXTRA_VST3=<folder> (every .vst3 there joins the plug-in folder).
# tests/daw/control/ builds plain JUCE plug-ins to compare with.
# WM=none runs without a window manager; the editor is then left open at the quit, since only a
# window manager can close it the way a user does.
set -uo pipefail
build=$(cd "${1:?usage: run_gui_quit_test.sh <build dir> [runs] [openings]}" && pwd)
runs=${2:-5}
openings=${3:-4}
wm=${WM:-openbox}
# The module on each track; the first track's editor is the one opened.
tracks=${TRACKS:-Orvolt Tessard Orvolt Lumarch Threnby Orvolt Wendal Tessard}
first=${tracks%% *}
if [[ $first == vst3:* ]]; then
    first=${first#vst3:}
    editor_name="^T1 $first: ${first//_/ } "
else
    editor_name="^T1 $first: Corvane $first "
fi
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap '[[ -n "${KEEP_WORK:-}" ]] && echo "kept $work" || rm -rf "$work"' EXIT

modules=(Tessard Orvolt Lumarch Threnby Wendal)
mkdir -p "$work/vst3"
for m in "${modules[@]}"; do
    bundle=$(find "$build/plugins" -type d -name "Corvane $m.vst3" -path "*/Release/VST3/*" | head -n 1)
    if [[ -z "$bundle" ]]; then
        echo "FAIL: no Corvane $m.vst3 under $build/plugins"
        exit 1
    fi
    ln -s "$bundle" "$work/vst3/"
done
if [[ -n "${EXTRA_VST3:-}" ]]; then
    while IFS= read -r -d '' bundle; do
        ln -s "$(cd "$bundle" && pwd)" "$work/vst3/"
    done < <(find "$EXTRA_VST3" -type d -name "*.vst3" -path "*/VST3/*" -print0)
fi

source "$here/gui_support.sh"

use_home "$work/home"
make_home "$HOME"
make_session "$tracks"
cache=$HOME/.cache

# Where the first strip's first processor (the T1 Orvolt) lies on the screen: its place in the
# mixer, measured from the top left of Ardour's main window.
processor_x=334
processor_y=207

aborts=0
for run in $(seq 1 "$runs"); do
    dir=$work/run$run
    mkdir -p "$dir"
    use_home "$dir/home"
    make_home "$HOME"
    mkdir -p "$HOME/.cache"
    cp -R "$cache/." "$HOME/.cache/"
    cp -R "$work/home/.config/ardour7/plugin_metadata" "$HOME/.config/ardour7/" 2>/dev/null || true
    cp -R "$work/session" "$dir/session"

    start_display "$dir"

    # A core file of an abort lands in the run's folder (with KEEP_WORK, for gdb).
    (cd "$dir" && ulimit -c unlimited && DISPLAY=$display exec /usr/bin/ardour -n -a "$dir/session/quit.ardour") \
        > "$dir/ardour.log" 2>&1 &
    ardour=$!
    result=""
    if ! main=$(wait_window "^quit - Ardour" 90); then
        result="FAIL: Ardour showed no session window"
    fi

    if [[ -z "$result" ]]; then
        sleep 3
        x xdotool windowactivate --sync "$main" 2>/dev/null || x xdotool windowfocus "$main"
        x xdotool key alt+m
        sleep 3
        x import -window root "$dir/mixer.png"
        for i in $(seq 1 "$openings"); do
            x xdotool mousemove --window "$main" "$processor_x" "$processor_y" click --repeat 2 --delay 80 1
            if ! editor=$(wait_window "$editor_name" 20); then
                result="FAIL: opening $i showed no Orvolt editor"
                break
            fi
            sleep 2
            [[ $i == 1 ]] && x import -window root "$dir/editor.png"
            if [[ $wm == none ]]; then
                break
            fi
            x xdotool windowactivate --sync "$editor" 2>/dev/null
            x xdotool key alt+F4
            for _ in $(seq 1 20); do
                x xdotool search --onlyvisible --name "$editor_name" > /dev/null 2>&1 || break
                sleep 0.5
            done
            sleep 1
        done
    fi

    if [[ -z "$result" ]]; then
        x xdotool windowactivate --sync "$main" 2>/dev/null || x xdotool windowfocus "$main"
        x xdotool key ctrl+s
        sleep 2
        x xdotool key ctrl+q
        for _ in $(seq 1 120); do kill -0 "$ardour" 2>/dev/null || break; sleep 0.5; done
        if kill -0 "$ardour" 2>/dev/null; then
            x import -window root "$dir/quit.png"
            result="FAIL: Ardour did not quit within a minute"
        fi
    fi
    kill -9 "$ardour" 2>/dev/null
    wait "$ardour" 2>/dev/null
    status=$?
    [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null

    heap=$(grep -aE "corrupted|free\(\)|malloc\(\)|double free|Segmentation|Aborted" "$dir/ardour.log" | head -n 1)
    if [[ -z "$result" && ( -n "$heap" || $status -ne 0 ) ]]; then
        result="FAIL: Ardour exited with status $status${heap:+: $heap}"
    fi
    if [[ -n "$result" ]]; then
        aborts=$((aborts + 1))
        echo "run $run: $result"
    else
        echo "run $run: Ardour quit cleanly after $openings openings"
    fi
done

echo "$aborts of $runs runs failed"
[[ $aborts -eq 0 ]]
