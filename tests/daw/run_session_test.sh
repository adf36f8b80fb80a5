#!/usr/bin/env bash
# Runs session.lua in Ardour's headless Lua session tool against a built bundle, all inside a
# temporary HOME. Ardour only loads VST3 plug-ins that its scanner has cached, and only takes a
# cache entry for a folder it has already seen in its plug-in path: so a first run registers the
# folder, the scanner caches the bundle, and then the session is made, saved and reopened.
# Usage: run_session_test.sh <module .so inside the bundle> "<Plug-in name>" <editor class> "<factory preset>"
# where the factory preset is one other than the first, "Default".
set -euo pipefail
bundle=$(cd "$(dirname "$1")/../.." && pwd)
plugin=$2
other_preset=$4

# The module under test carries its own editor (its class's type name is in the binary), not
# JUCE's generic one.
if [[ -n "${3:-}" ]] && ! grep -q "$3" "$1"; then
    echo "FAIL: $1 has no $3 compiled in"
    exit 1
fi
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap '[[ -n "${KEEP_WORK:-}" ]] || rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
       XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME" "$work/vst3"
cp -R "$bundle" "$work/vst3/"

globals() {
    printf 'vst3_folder = [[%s]]\nsession_folder = [[%s]]\nplugin_name = [[%s]]\nphase = [[%s]]\nother_preset = [[%s]]\n' \
        "$work/vst3" "$1" "$plugin" "$2" "$other_preset"
}

# Runs one Lua script to its verdict. Ardour 7's session tool can hang or crash tearing down or
# reloading a session on the dummy backend, so each phase runs in a process of its own, the
# verdict is read from the output, and the tool is stopped once the script has given it.
# A call the script announces with "CALL <what>" must be followed by "RETURNED <what>" within
# call_seconds, or the phase fails at once: a host call that never comes back is the fault.
call_seconds=20
run_lua() {
    local script=$1 log=$2 waited=0 verdict=""
    /usr/bin/ardour7-lua "$script" </dev/null > "$log" 2>&1 &
    local tool=$!
    for _ in $(seq 1 240); do
        if grep -qE "^(OK|FAIL)" "$log" || ! kill -0 "$tool" 2>/dev/null; then
            break
        fi
        if [[ "$(grep -cE '^CALL ' "$log")" -gt "$(grep -cE '^RETURNED ' "$log")" ]]; then
            waited=$((waited + 1))
            if (( waited > call_seconds * 2 )); then
                verdict="FAIL: $(grep -E '^CALL ' "$log" | tail -1) did not return within ${call_seconds} s"
                break
            fi
        else
            waited=0
        fi
        sleep 0.5
    done
    sleep 0.2
    kill -9 "$tool" 2>/dev/null || true
    wait "$tool" 2>/dev/null || true
    cat "$log"
    if [[ -n "$verdict" ]]; then
        echo "$verdict"
        return 1
    fi
    grep -q "^OK" "$log"
}

{
    globals "$work/warmup" warmup
    cat <<'LUA'
ARDOUR.config():set_plugin_path_vst3(vst3_folder)
create_session(session_folder, "warmup", 48000)
ARDOUR.LuaAPI.list_plugins()
print("OK warmed up")
LUA
} > "$work/warmup.lua"
run_lua "$work/warmup.lua" "$work/warmup.log" > /dev/null

LD_LIBRARY_PATH=/usr/lib/ardour7${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
    /usr/lib/ardour7/ardour-vst3-scanner -f "$work/vst3/$(basename "$bundle")"

# The plug-in's own state inside a saved session: the XML of its chunk.
plugin_state() {
    python3 - "$1" "$plugin" <<'PY'
import base64, re, sys
session = open(sys.argv[1], encoding="utf-8").read()
processor = re.search(r'<Processor [^>]*name="%s".*?<chunk>(.*?)</chunk>' % re.escape(sys.argv[2]), session, re.S)
blob = base64.b64decode(processor.group(1).strip()) if processor else b""
start, end = blob.find(b"<ORLState"), blob.find(b"</ORLState>")
print(blob[start:end].decode("utf-8") if start >= 0 and end > start else "no state")
PY
}

for phase in create reopen; do
    { globals "$work/session" "$phase"; cat "$here/session.lua"; } > "$work/$phase.lua"
    run_lua "$work/$phase.lua" "$work/$phase.log"
    [[ $phase == create ]] && plugin_state "$work/session/corvane.ardour" > "$work/created.xml"
done

# What the plug-in holds after the reopen, as it saves it again, is what the first save held:
# every parameter, the preset's name and its baseline.
plugin_state "$work/session/corvane.ardour" > "$work/reopened.xml"
if ! diff "$work/created.xml" "$work/reopened.xml"; then
    echo "FAIL: the reopened $plugin holds another state than the one saved"
    exit 1
fi
echo "the reopened state is the saved one"
