#!/usr/bin/env bash
# quelbo.exe from the unpacked release, under Wine on Xvfb, driven by the same window test as the
# Linux program (tests/e2e/x11, built by the normal build): the window opens on the recorded
# intel-desktop, both tabs fill with cards, the reports land on the Wine user's Desktop, a value
# clicked is copied, and a second start shows the stored snapshots and runs no query. The
# screenshots are kept in build/windows/screenshots.
#
# Usage: window_under_wine.sh <unpacked release folder>
# Environment: WINEPREFIX (an initialised prefix) and TMPDIR as scripts/test-windows.sh sets them.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
release=$1
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
test_program="$root/build/default/tests/e2e/window_under_x_tests"
stand_in="$root/build/windows/stand-in"
screenshots="$root/build/windows/screenshots"
[ -x "$test_program" ] || { echo "window_under_wine: $test_program is missing (the normal build makes it)" >&2; exit 1; }
[ -f "$stand_in/powershell.exe" ] || { echo "window_under_wine: no $stand_in/powershell.exe" >&2; exit 1; }
: "${WINEPREFIX:?an initialised Wine prefix}"
export WINEDEBUG=-all

# The program asks for "Microsoft YaHei" first: Wine gets Noto Sans CJK SC (fonts-noto-cjk) for
# it, as a Chinese Windows has YaHei.
fc-list | grep "Noto Sans CJK SC" >/dev/null || { echo "window_under_wine: the font Noto Sans CJK SC is missing (fonts-noto-cjk)" >&2; exit 1; }
DISPLAY= "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Microsoft YaHei' /t REG_SZ \
    /d 'Noto Sans CJK SC' /f >/dev/null

# The Wine user's Desktop, where the reports must land; emptied of earlier reports. Left alone
# from an earlier test, a stored snapshot would make the first start show it instead of detecting.
profile=$(DISPLAY= "$wine" cmd /c 'echo %USERPROFILE%' | tr -d '\r')
desktop=$(DISPLAY= "$wine" winepath -u "$profile\\Desktop" | tr -d '\r')
mkdir -p "$desktop"
rm -f "$desktop/sysInfo.txt" "$desktop/sysInfo-preview.txt"
DISPLAY= "$wine" reg delete 'HKCU\Software\Quelbo' /f >/dev/null 2>&1 || true
# The registry is the Wine server's until it writes it out; the program must start from the
# state just set.
"$wineserver" -w

mkdir -p "$screenshots"
rm -f "$screenshots"/*.png
status=0
QUELBO_WINE_RELEASE="$release" QUELBO_WINE_STAND_IN="$stand_in" QUELBO_WINE_DESKTOP="$desktop" \
QUELBO_WINE_SCREENSHOTS="$screenshots" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$test_program" || status=$?
"$wineserver" -k >/dev/null 2>&1 || true
if [ "$status" -ne 0 ]; then
    echo "window_under_wine: the window test failed under Wine (screenshots in $screenshots)" >&2
    exit 1
fi
echo "window_under_wine: passed (screenshots in $screenshots)"
