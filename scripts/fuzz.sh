#!/usr/bin/env bash
# Builds the preset file and state blob fuzzers with clang (libFuzzer + AddressSanitizer) and
# runs each for a bounded time on its committed seed corpus. Exits non-zero when a fuzzer
# finds a crash, a broken invariant, or an input that takes more than a second.
#   scripts/fuzz.sh [seconds per fuzzer]        (default 40, at most 60)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVANE_FUZZ_BUILD_DIR:-${CORVANE_TEST_BUILD_ROOT:-$root/build}/fuzz}"
build="$(realpath -m "$build")"
seconds="${1:-40}"
if (( seconds > 60 )); then seconds=60; fi

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ not found (apt-get install clang libclang-rt-14-dev)" >&2; exit 2; }

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" \
    -DCORVANE_FUZZ=ON >/dev/null
cmake --build "$build" --target preset_file_fuzzer state_blob_fuzzer -j"$(nproc)"

# run <fuzzer> <seed folder> <dictionary>
run() {
    local fuzzer=$1 seeds=$2 dict=$3
    # libFuzzer adds what it finds to the first corpus folder: keep the committed seeds clean.
    local corpus="$build/$fuzzer-corpus" artifacts="$build/$fuzzer-artifacts"
    rm -rf "$corpus"
    mkdir -p "$corpus" "$artifacts"
    cp "$seeds"/* "$corpus"/

    echo "== $fuzzer for ${seconds} s"
    (cd "$build" && ./tests/fuzz/"$fuzzer" "$corpus" \
        -dict="$dict" \
        -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 -timeout=1 \
        -artifact_prefix="$artifacts/" -print_final_stats=1)
}

run preset_file_fuzzer "$root/tests/fuzz/corpus" "$root/tests/fuzz/preset.dict"
run state_blob_fuzzer "$root/tests/fuzz/state-corpus" "$root/tests/fuzz/state.dict"
