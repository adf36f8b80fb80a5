#!/usr/bin/env bash
# Builds the preset file fuzzer with clang (libFuzzer + AddressSanitizer) and runs it for a
# bounded time on the committed seed corpus. Exits non-zero when the fuzzer finds a crash.
#   scripts/fuzz.sh [seconds]        (default 45, at most 60)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVANE_FUZZ_BUILD_DIR:-${CORVANE_TEST_BUILD_ROOT:-$root/build}/fuzz}"
build="$(realpath -m "$build")"
seconds="${1:-45}"
if (( seconds > 60 )); then seconds=60; fi

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ not found (apt-get install clang libclang-rt-14-dev)" >&2; exit 2; }

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" \
    -DCORVANE_FUZZ=ON >/dev/null
cmake --build "$build" --target preset_file_fuzzer -j"$(nproc)"

# libFuzzer adds what it finds to the first corpus folder: keep the committed seeds clean.
corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"
cp "$root"/tests/fuzz/corpus/* "$corpus"/

cd "$build"
./tests/fuzz/preset_file_fuzzer "$corpus" \
    -dict="$root/tests/fuzz/preset.dict" \
    -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 -timeout=20 \
    -artifact_prefix="$artifacts/" -print_final_stats=1
