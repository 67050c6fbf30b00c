#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test: the normal build with all tests, the
# sanitizer build with the unit tests, and a MinGW-w64 syntax check of the Windows sources.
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

echo "== Windows sources, MinGW-w64 syntax check"
bash scripts/check-windows.sh
