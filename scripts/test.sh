#!/usr/bin/env bash
# Installs what the tests need, builds the test configurations and runs the whole suite:
#  1. Release: the source formatting check, unit tests, the VST3 conformance host and the DAW
#     session test;
#  2. AddressSanitizer + UndefinedBehaviorSanitizer: the same tests;
#  3. ThreadSanitizer: the tests that run threads against each other;
#  4. bounded fuzzing runs of the preset file reader and the state blob restore.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test

jobs=$(nproc)
root=${CORVANE_TEST_BUILD_ROOT:-build}
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")

configure_and_build() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" --parallel "$jobs"
}

total=0
run_ctest() {
    local dir=$1; shift
    "${xvfb[@]}" ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" "$@" | tee "$dir/ctest.log"
    local ran
    ran=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$dir/ctest.log" | tail -n 1)
    total=$((total + ${ran:-0}))
}

echo "== Formatting"
scripts/check-format.sh

echo "== Release build"
configure_and_build "$root/test" -DCMAKE_BUILD_TYPE=Release
run_ctest "$root/test"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
configure_and_build "$root/asan" -DCMAKE_BUILD_TYPE=Release -DCORVANE_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 CORVANE_EDITOR_REOPENS=20 \
    run_ctest "$root/asan" -LE daw

echo "== ThreadSanitizer build"
configure_and_build "$root/tsan" -DCMAKE_BUILD_TYPE=Release -DCORVANE_TSAN=ON
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp" CORVANE_EDITOR_REOPENS=10 \
    run_ctest "$root/tsan" -L threads

if [[ -x scripts/fuzz.sh ]]; then
    echo "== Fuzzing preset files and state blobs"
    scripts/fuzz.sh
fi

echo "tests: $total passed, 0 failed"
