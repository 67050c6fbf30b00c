#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test: the normal build with all tests, the
# sanitizer build (clang, every source compiled on its own rather than in unity batches, so that
# a source that does not include what it uses fails here) with the unit tests and the fuzz targets
# (their regression inputs, then each fuzzed for a bounded time), and the Windows program
# (MinGW-w64, with Qt for Windows built once from Debian's source, or unpacked from a prebuilt
# archive beside the project, and cached outside the checkout): its tests, the release zip, and
# the programs run whole under Wine.
#
# The Windows Qt takes longest on a fresh machine without the prebuilt archive and needs nothing
# of the other steps, so it is made in the background from the start, at the lowest priority: it
# takes the cores the other steps leave idle (tests, fuzzing) and the Windows step waits for what
# is left of it. Each step prints its minutes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

start=$SECONDS
step_start=$SECONDS
step_name=""
minutes() { awk -v s="$1" 'BEGIN { printf "%.1f", s / 60 }'; }
step() {
    if [ -n "$step_name" ]; then
        echo "== $step_name: $(minutes $((SECONDS - step_start))) min"
    fi
    step_name=$1
    step_start=$SECONDS
    [ -z "$step_name" ] || echo "== $step_name"
}

step "set-up"
bash scripts/setup.sh

mkdir -p build
qt_log="$root/build/qt-mingw.log"
qt_pid=""
# The background build is stopped if this script ends early; build-qt-mingw.sh resumes from its
# build folder next time.
trap '[ -z "$qt_pid" ] || kill -- -"$qt_pid" 2>/dev/null || true' EXIT
set -m
nice -n 19 bash scripts/build-qt-mingw.sh >"$qt_log" 2>&1 &
qt_pid=$!
set +m
echo "== Windows Qt: unpacking or building in the background (log: $qt_log)"

step "normal build, all tests"
cmake --preset default
cmake --build --preset default
ctest --preset default

step "sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer, every source on its own), unit tests"
cmake --preset asan
cmake --build --preset asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan

step "libFuzzer targets, regression inputs and ${FUZZ_SECONDS:-25} s of fuzzing each"
bash scripts/fuzz.sh

step "Windows Qt: waiting for the background build"
if ! wait "$qt_pid"; then
    qt_pid=""
    echo "== the background build of the Windows Qt failed; its log:" >&2
    tail -n 60 "$qt_log" >&2
    exit 1
fi
qt_pid=""
cat "$qt_log"

step "Windows program (MinGW-w64): tests, release and the programs under Wine"
bash scripts/test-windows.sh

step ""
echo "== all steps passed in $(minutes $((SECONDS - start))) min"
