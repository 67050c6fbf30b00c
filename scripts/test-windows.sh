#!/usr/bin/env bash
# The Windows program, built and run under Wine in a throw-away Wine prefix:
# - builds the Windows Qt once (scripts/build-qt-mingw.sh, cached outside the checkout), then the
#   program and its tests with MinGW-w64 (the "windows" preset), and runs the tests under Wine;
# - makes the release zip (scripts/build-windows.sh, from the same build) and, from its unpacked
#   files alone, runs quelbo-report.exe --all on every recorded machine under a Chinese locale and
#   compares it with the Linux build's report (the normal build must exist: scripts/test.sh makes
#   it first), and quelbo.exe on Xvfb (tests/windows/window_under_wine.sh).
# Needs the packages scripts/setup.sh installs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
for tool in x86_64-w64-mingw32-g++-posix "$wine" Xvfb xdotool import python3; do
    command -v "$tool" >/dev/null || { echo "test-windows: $tool is missing (run scripts/setup.sh)" >&2; exit 1; }
done
linux_report="$root/build/default/src/cli/quelbo-report"
[ -x "$linux_report" ] || {
    echo "test-windows: $linux_report is missing: the Windows reports are compared with the Linux build's (cmake --preset default && cmake --build --preset default)" >&2
    exit 1
}

start=$SECONDS
fail() {
    echo "test-windows: FAILED ($1, $((SECONDS - start)) s)" >&2
    exit 1
}
# Each part's minutes, so that a slow one shows in the log.
part_start=$SECONDS
done_part() {
    echo "test-windows: $1 in $(awk -v s=$((SECONDS - part_start)) 'BEGIN { printf "%.1f", s / 60 }') min"
    part_start=$SECONDS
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
done_part "Wine prefix"
# Every Windows program of the build and the tests runs with the same server folder.
export TMPDIR="$wine_tmp"

# The Windows Qt first: a cold build takes half an hour, a cached one a second.
qt=$(bash scripts/build-qt-mingw.sh | tail -n 1) || fail "building the Windows Qt"
done_part "Windows Qt"

cmake --preset windows -DQUELBO_WINDOWS_QT="$qt" -DQUELBO_WINEPREFIX="$prefix" >/dev/null ||
    fail "configuring the MinGW-w64 build"
cmake --build --preset windows || fail "MinGW-w64 build"
done_part "MinGW-w64 build"
ctest --preset windows || fail "Wine tests"
done_part "tests under Wine"

# The release, and the programs run whole from its unpacked files, with nothing else on the
# Wine search path but the stand-in powershell.
zip=$(QUELBO_WINEPREFIX="$prefix" bash scripts/build-windows.sh | tail -n 1) || fail "making the release zip"
unpacked="$wine_tmp/release"
rm -rf "$unpacked" && mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip") || fail "unpacking $zip"
done_part "release zip"
release=$(find "$unpacked" -mindepth 1 -maxdepth 1 -type d -print -quit)
export WINEPREFIX="$prefix"
bash tests/windows/compare_reports.sh "$release" "$linux_report" || fail "reports of the Windows build"
done_part "reports of the release"
bash tests/windows/window_under_wine.sh "$release" || fail "the window under Wine"
done_part "window of the release"
echo "test-windows: PASSED (Windows build, Wine tests, release, reports and window, $((SECONDS - start)) s)"
