#!/usr/bin/env bash
# Typing into an Orvolt editor in Ardour 7's GUI, as a user does, under a window manager (openbox):
# the preset browser is opened from the preset bar, "mid" typed into its search box, Save As
# clicked and a name typed and confirmed with Return; then a value typed into SIZE's value box, and
# Save As again with a click on its name field before the name. Under openbox each click first
# moves X's input focus to Ardour's window and JUCE takes it back; the run fails when a typed name
# misses the name field (no user preset of that name is written) or the typed value misses the
# value box (the second preset does not hold it).
#
# Usage: run_gui_typing_test.sh <build dir>   (the build dir holds the Orvolt bundle)
# Needs xvfb, openbox, xdotool, imagemagick and ardour. WM=none runs without a window manager.
# KEEP_WORK=1 keeps the run's folder: a screenshot of each step and focus.log, the X window that
# held the input focus after it. STAY=1 then leaves Ardour running for driving it by hand (prints
# the display and the windows) until it is quit.
set -uo pipefail
build=$(cd "${1:?usage: run_gui_typing_test.sh <build dir>}" && pwd)
wm=${WM:-openbox}
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap '[[ -n "${KEEP_WORK:-}" ]] && echo "kept $work" || rm -rf "$work"' EXIT

mkdir -p "$work/vst3"
bundle=$(find "$build/plugins" -type d -name "Corvane Orvolt.vst3" -path "*/Release/VST3/*" | head -n 1)
if [[ -z "$bundle" ]]; then
    echo "FAIL: no Corvane Orvolt.vst3 under $build/plugins"
    exit 1
fi
ln -s "$bundle" "$work/vst3/"

source "$here/gui_support.sh"

use_home "$work/home"
make_home "$HOME"
make_session Orvolt

start_display "$work"

(cd "$work" && DISPLAY=$display exec /usr/bin/ardour -n -a "$work/session/quit.ardour") > "$work/ardour.log" 2>&1 &
ardour=$!
result=""
if ! main=$(wait_window "^quit - Ardour" 90); then
    result="FAIL: Ardour showed no session window"
fi
editor=""
if [[ -z "$result" ]]; then
    sleep 3
    x xdotool windowactivate --sync "$main" 2>/dev/null || x xdotool windowfocus "$main"
    x xdotool key alt+m
    sleep 3
    x xdotool mousemove --window "$main" 334 207 click --repeat 2 --delay 80 1
    if ! editor=$(wait_window "^T1 Orvolt: Corvane Orvolt " 20); then
        result="FAIL: no Orvolt editor"
    fi
    sleep 2
fi

# The plug-in's own window inside Ardour's editor window: the clicks' positions are in its
# coordinates (the editor is 768 x 512).
plugin=""
if [[ -z "$result" ]]; then
    plugin=$(x xwininfo -id "$editor" -tree | grep -oE '0x[0-9a-f]+ \(has no name\): \(\)  768x512' | tail -n 1 | cut -d' ' -f1)
    [[ -z "$plugin" ]] && result="FAIL: no plug-in window inside the editor window"
fi

step=0
# A click in the plug-in's window, a pause, a screenshot and a note of the X focus.
click() {
    x xdotool mousemove --window "$plugin" "$1" "$2" click 1
    sleep 0.8
    shot "$3"
}
typed() {
    x xdotool type --delay 80 "$1"
    sleep 0.5
    shot "$2"
}
shot() {
    step=$((step + 1))
    x import -window root "$work/$step-$1.png"
    echo "$step-$1: X focus on $(x xdotool getwindowfocus -f)" >> "$work/focus.log"
}
presets=$HOME/.config/Corvane/Presets/Orvolt

if [[ -z "$result" ]]; then
    shot editor
    click 560 52 browser                 # the preset name opens the browser
    click 180 103 search-clicked
    typed mid search-typed
    click 681 393 save-as                # the form's opening gives its name field the keyboard
    typed "Typed Name" name-typed
    x xdotool key Return
    sleep 1
    shot saved
    [[ -f "$presets/Typed Name.cvpreset" ]] || result="FAIL: the name typed after Save As opened reached no name field"
fi
if [[ -z "$result" ]]; then
    click 560 52 browser-closed
    click 152 312 value-clicked          # SIZE's value box
    x xdotool key ctrl+a
    typed 40 value-typed
    x xdotool key Return
    sleep 0.5
    click 560 52 browser-again
    click 681 393 save-as-again
    click 620 172 name-clicked           # a click on the name field (it holds the last name)
    x xdotool key ctrl+a
    typed "Value Check" name-typed-again
    x xdotool key Return
    sleep 1
    shot saved-again
    if [[ ! -f "$presets/Value Check.cvpreset" ]]; then
        result="FAIL: the name typed after a click on the name field reached no name field"
    elif ! grep -q '<Param id="size" value="40' "$presets/Value Check.cvpreset"; then
        result="FAIL: the value typed into SIZE's value box did not reach it"
    fi
fi
if [[ -n "${STAY:-}" && -n "$plugin" ]]; then
    echo "display $display editor window $editor, plug-in window $plugin; work $work"
    wait "$ardour"
fi

kill -9 "$ardour" 2>/dev/null
wait "$ardour" 2>/dev/null
[[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
[[ -n "$result" ]] && { echo "$result"; exit 1; }
echo "PASS"
