# Shared by the scripted runs of Ardour's GUI (run_gui_quit_test.sh, run_gui_typing_test.sh):
# a home for Ardour, the session they open, and the X helpers. Sourced with $work (the run's
# temporary folder, the bundles linked into $work/vst3) and $here (this folder) set.

# A home for Ardour: the dummy backend shown and started at once, the bundles' folder in its
# VST3 path, no first-run wizard.
make_home() {
    local home=$1
    mkdir -p "$home/.config/ardour7"
    touch "$home/.config/ardour7/.a7"
    cat > "$home/.config/ardour7/config" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
    <Option name="plugin-path-vst3" value="$work/vst3"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="" output-device=""
               sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0"
               lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="1 in, 1 out, Silence" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
XML
}

use_home() {
    export HOME=$1 XDG_CONFIG_HOME=$1/.config XDG_CACHE_HOME=$1/.cache XDG_DATA_HOME=$1/.local/share
}

# make_session "<modules>": the session the runs open, with one track per module named, made
# once with Ardour's Lua tool in $work/session; each run starts from a copy of it. The scanner
# caches the bundles after a first start has registered their folder.
make_session() {
    local tracks=$1
    printf 'ARDOUR.config():set_plugin_path_vst3([[%s]])\ncreate_session([[%s]], "warm", 48000)\nprint("OK")\n' \
        "$work/vst3" "$work/warm" > "$work/warm.lua"
    timeout 120 /usr/bin/ardour7-lua "$work/warm.lua" </dev/null > "$work/warm.log" 2>&1
    for bundle in "$work"/vst3/*.vst3; do
        LD_LIBRARY_PATH=/usr/lib/ardour7${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
            /usr/lib/ardour7/ardour-vst3-scanner -f "$bundle" > /dev/null 2>&1
    done
    {
        printf 'vst3_folder = [[%s]]\nsession_folder = [[%s]]\ntrack_modules = [[%s]]\n' "$work/vst3" "$work/session" "$tracks"
        cat "$here/gui_session.lua"
    } > "$work/make.lua"
    timeout 180 /usr/bin/ardour7-lua "$work/make.lua" </dev/null > "$work/make.log" 2>&1
    if ! grep -q "^OK" "$work/make.log"; then
        cat "$work/make.log"
        echo "FAIL: the session could not be made"
        exit 1
    fi
}

# start_display <folder>: a private X server (its log and display number in the folder) and,
# unless $wm is "none", openbox on it; sets display, xvfb and wm_pid.
start_display() {
    local dir=$1
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -noreset -nolisten tcp > "$dir/display" 2> "$dir/xvfb.log" &
    xvfb=$!
    for _ in $(seq 1 50); do [[ -s "$dir/display" ]] && break; sleep 0.1; done
    display=:$(head -n 1 "$dir/display")
    wm_pid=""
    if [[ $wm == openbox ]]; then
        x openbox > "$dir/openbox.log" 2>&1 &
        wm_pid=$!
        sleep 1
    fi
}

x() { DISPLAY=$display "$@"; }

# Waits up to $2 seconds for a visible window whose name matches $1; prints its id.
wait_window() {
    local id
    for _ in $(seq 1 $(($2 * 2))); do
        id=$(x xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        if [[ -n "$id" ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.5
    done
    return 1
}
