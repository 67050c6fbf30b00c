#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test: the normal build with all tests, the
# sanitizer build with the unit tests, the fuzz targets (their regression inputs, then each
# fuzzed for a bounded time), and the Windows build of the Qt-free core and the Win32 sources
# (MinGW-w64) with its tests under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh

echo "== normal build, all tests"
cmake --preset default
cmake --build --preset default
ctest --preset default

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build, unit tests"
cmake --preset asan
cmake --build --preset asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan

echo "== libFuzzer targets (clang), regression inputs and ${FUZZ_SECONDS:-25} s of fuzzing each"
bash scripts/fuzz.sh

echo "== Windows build (MinGW-w64), Qt-free core and Win32 tests under Wine"
bash scripts/test-windows.sh
