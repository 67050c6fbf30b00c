#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test: the normal build with all tests, the
# sanitizer build with the unit tests, the fuzz targets (their regression inputs, then each
# fuzzed for a bounded time), and the Windows program (MinGW-w64, with Qt for Windows built once
# from Debian's source and cached outside the checkout): its tests, the release zip, and the
# programs run whole under Wine.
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

echo "== Windows program (MinGW-w64): tests, release and the programs under Wine"
bash scripts/test-windows.sh
