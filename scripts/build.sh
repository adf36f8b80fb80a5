#!/usr/bin/env bash
# Installs what the build needs, builds the five plug-ins in Release and installs the
# bundles into ~/.vst3, where Linux hosts look for VST3 plug-ins.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build

build_dir=${CORVANE_BUILD_DIR:-build/release}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=OFF
cmake --build "$build_dir" --parallel "$(nproc)"

dest="$HOME/.vst3"
mkdir -p "$dest"
shopt -s nullglob
installed=0
for bundle in "$build_dir"/plugins/*/*_artefacts/Release/VST3/*.vst3; do
    name=$(basename "$bundle")
    rm -rf "${dest:?}/$name"
    cp -R "$bundle" "$dest/"
    echo "Installed $dest/$name"
    installed=$((installed + 1))
done
if (( installed == 0 )); then
    echo "No bundles were built" >&2
    exit 1
fi
