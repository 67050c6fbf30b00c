#!/usr/bin/env bash
# Cross-compiles the Qt-free core and every Win32 source with MinGW-w64 (the "windows" preset)
# and runs their tests as Windows programs under Wine, headless, in a throw-away Wine prefix.
# Needs the packages scripts/setup.sh installs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
for tool in x86_64-w64-mingw32-g++-posix "$wine"; do
    command -v "$tool" >/dev/null || { echo "test-windows: $tool is missing (run scripts/setup.sh)" >&2; exit 1; }
done

start=$SECONDS
fail() {
    echo "test-windows: FAILED ($1, $((SECONDS - start)) s)" >&2
    exit 1
}

# A Wine prefix made here, used by the build's Windows programs and the tests, and removed
# afterwards. Wine refuses a prefix in a folder its user does not own, and a checkout on a
# shared or mapped file system can show another owner, so the prefix goes into a private
# temporary folder, checked first; the build folder is the second choice. Debian's Wine keeps
# its server's sockets in a folder under TMPDIR and fails at once when it cannot make one, so
# Wine gets a TMPDIR of its own there too. What Wine prints is kept and shown only when it fails.
# Every folder made, a failed attempt's too, is removed at the end, its Wine server stopped.
folders=()
trap 'for f in "${folders[@]}"; do
          TMPDIR="$f/tmp" WINEPREFIX="$f/prefix" "$wineserver" -k >/dev/null 2>&1 || true
          rm -rf "$f"
      done' EXIT
make_prefix() {
    local folder
    folder=$(mktemp -d "$1/quelbo-wine.XXXXXX") || return 1
    folders+=("$folder")
    prefix="$folder/prefix"
    wine_tmp="$folder/tmp"
    mkdir "$wine_tmp"
    echo "test-windows: creating the Wine prefix $prefix"
    if [ "$(stat -c %u "$folder")" != "$(id -u)" ]; then
        echo "test-windows: $folder is owned by uid $(stat -c %u "$folder"), not by $(id -u)" >&2
        return 1
    fi
    # wineboot returns before the Wine server has written the registry; waiting for the server
    # to end makes a finished prefix certain.
    if TMPDIR="$wine_tmp" WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= \
            "$wine" wineboot --init >"$folder/wineboot.log" 2>&1 &&
       TMPDIR="$wine_tmp" WINEPREFIX="$prefix" "$wineserver" -w >>"$folder/wineboot.log" 2>&1 &&
       [ -f "$prefix/system.reg" ]; then
        return 0
    fi
    echo "test-windows: Wine could not create $prefix; it printed:" >&2
    tail -n 40 "$folder/wineboot.log" >&2
    echo "test-windows: user $(id -u); $(stat -c '%n %A %U' "$1" "$folder" | tr '\n' ' ')" >&2
    df -h "$folder" >&2 || true
    return 1
}
mkdir -p build
make_prefix "${TMPDIR:-/tmp}" || make_prefix "$root/build" || fail "no Wine prefix"
# Every Windows program of the build and the tests runs with the same server folder.
export TMPDIR="$wine_tmp"

cmake --preset windows -DQUELBO_WINEPREFIX="$prefix" >/dev/null || fail "configuring the MinGW-w64 build"
cmake --build --preset windows || fail "MinGW-w64 build"
ctest --preset windows || fail "Wine tests"
echo "test-windows: PASSED (MinGW-w64 build and Wine tests, $((SECONDS - start)) s)"
