#!/usr/bin/env bash
# Cross-compiles the Qt-free core and every Win32 source with MinGW-w64 (the "windows" preset)
# and runs their tests as Windows programs under Wine, headless, in a Wine prefix inside the
# build folder. Needs the packages scripts/setup.sh installs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

for tool in x86_64-w64-mingw32-g++-posix /usr/lib/wine/wine64; do
    command -v "$tool" >/dev/null || { echo "test-windows: $tool is missing (run scripts/setup.sh)" >&2; exit 1; }
done

# The programs run in a Wine prefix of the build's own; it is created here once, quietly, rather
# than by the first program the build runs.
prefix="$root/build/windows/wineprefix"
start=$SECONDS
status=0
cmake --preset windows -DQUELBO_WINEPREFIX="$prefix" >/dev/null || status=$?
if [ $status -eq 0 ] && [ ! -f "$prefix/system.reg" ]; then
    echo "test-windows: creating the Wine prefix $prefix"
    WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= \
        /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || status=$?
fi
[ $status -eq 0 ] &&
    cmake --build --preset windows &&
    ctest --preset windows || status=$?
if [ $status -eq 0 ]; then
    echo "test-windows: PASSED (MinGW-w64 build and Wine tests, $((SECONDS - start)) s)"
else
    echo "test-windows: FAILED (MinGW-w64 build or Wine tests, $((SECONDS - start)) s)" >&2
fi
exit $status
