#!/usr/bin/env bash
# Runs session.lua in Ardour's headless Lua session tool against a built bundle, all inside a
# temporary HOME. Ardour only loads VST3 plug-ins that its scanner has cached, and only takes a
# cache entry for a folder it has already seen in its plug-in path: so a first run registers the
# folder, the scanner caches the bundle, and the second run is the test.
# Usage: run_session_test.sh <module .so inside the bundle> "<Plug-in name>"
set -euo pipefail
bundle=$(cd "$(dirname "$1")/../.." && pwd)
plugin=$2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
       XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME" "$work/vst3"
cp -R "$bundle" "$work/vst3/"

globals() {
    printf 'vst3_folder = [[%s]]\nsession_folder = [[%s]]\nplugin_name = [[%s]]\n' "$work/vst3" "$1" "$plugin"
}

{
    globals "$work/warmup"
    cat <<'LUA'
ARDOUR.config():set_plugin_path_vst3(vst3_folder)
create_session(session_folder, "warmup", 48000)
ARDOUR.LuaAPI.list_plugins()
close_session()
LUA
} > "$work/warmup.lua"
timeout 120 /usr/bin/ardour7-lua "$work/warmup.lua" </dev/null > "$work/warmup.log" 2>&1 || { cat "$work/warmup.log"; exit 1; }

LD_LIBRARY_PATH=/usr/lib/ardour7${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
    /usr/lib/ardour7/ardour-vst3-scanner -f "$work/vst3/$(basename "$bundle")"

script="$work/run.lua"
{
    globals "$work/session"
    cat "$here/session.lua"
} > "$script"
timeout 120 /usr/bin/ardour7-lua "$script" </dev/null 2>&1 | tee "$work/log"
grep -q "^OK $plugin" "$work/log"
