#!/usr/bin/env bash
# Makes the Windows release: builds quelbo.exe (the window) and quelbo-report.exe (console) with
# MinGW-w64 against the Windows Qt of scripts/build-qt-mingw.sh, and packs
# dist/quelbo-<version>-windows-x64.zip with everything they need to start on a Windows 10/11 PC
# with nothing installed: the Qt DLLs and plugins they load, the MinGW runtime DLLs, and the
# licence texts. Installs what it needs. Prints the zip's path as its last line.
#
# Qt is linked as shared libraries (LGPLv3): the zip holds Qt's DLLs unchanged, beside the
# programs, so a user can replace them with a Qt of their own; LICENSES.txt in the zip says
# where the Qt source is and how it was configured.
#
# Environment: QUELBO_BUILD_NUMBER (appended to the version, as in the other builds),
# QUELBO_WINEPREFIX (the Wine prefix of the build's Windows programs, default
# build/windows/wineprefix).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

say() { echo "build-windows: $*" >&2; }
fail() { say "FAILED: $*"; exit 1; }

bash scripts/setup.sh >&2 || fail "setting up the machine (scripts/setup.sh)"
qt=$(bash scripts/build-qt-mingw.sh | tail -n 1) || fail "building the Windows Qt"
[ -f "$qt/quelbo-qt-complete" ] || fail "no finished Windows Qt in '$qt'"

build="$root/build/windows"
# The build runs Windows programs under Wine (the ID list embedder). Its Wine prefix is named on
# every configure: the tests configure this build folder with a temporary prefix that they remove
# when they end, and a prefix kept from the CMake cache would then point at a removed folder.
# The tests pass theirs in QUELBO_WINEPREFIX; alone, the build keeps its own in the build folder.
wineprefix=${QUELBO_WINEPREFIX:-$build/wineprefix}
cmake --preset windows -DQUELBO_WINDOWS_QT="$qt" -DQUELBO_WINEPREFIX="$wineprefix" \
    ${QUELBO_BUILD_NUMBER:+-DQUELBO_BUILD_NUMBER="$QUELBO_BUILD_NUMBER"} \
    >"$root/build/windows-configure.log" 2>&1 || {
    tail -n 30 "$root/build/windows-configure.log" >&2
    fail "configuring the Windows build"
}
cmake --build --preset windows --target quelbo quelbo-report >&2 || fail "building quelbo.exe and quelbo-report.exe"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
name="quelbo-$version-windows-x64"
dist="$root/dist"
stage="$dist/$name"
rm -rf "$stage" "$dist/$name.zip"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/licenses"

cp "$build/src/shell/quelbo.exe" "$build/src/cli/quelbo-report.exe" "$stage/"
for dll in Qt6Core Qt6Gui Qt6Widgets; do
    cp "$qt/bin/$dll.dll" "$stage/"
done
# Qt loads these from beside the program: the Windows platform plugin and the native style.
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    path=$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")
    [ -f "$path" ] || fail "the MinGW-w64 runtime $dll is missing"
    cp "$path" "$stage/"
done

# Symbols and debug information are stripped: the GCC runtime DLLs alone carry some 25 MB of
# them, and a user's PC has no use for them. The Qt DLLs stay replaceable: stripping changes no
# export and no code.
while IFS= read -r -d '' binary; do
    x86_64-w64-mingw32-strip --strip-unneeded "$binary" || fail "stripping ${binary#"$stage"/}"
done < <(find "$stage" -name '*.exe' -print0 -o -name '*.dll' -print0)

# Every DLL the programs and plugins import must be in the zip or part of Windows itself.
windows_dlls=" advapi32.dll comdlg32.dll d3d11.dll d3d9.dll dwmapi.dll dwrite.dll dxgi.dll
  gdi32.dll imm32.dll kernel32.dll mpr.dll msvcrt.dll netapi32.dll ole32.dll oleaut32.dll
  opengl32.dll setupapi.dll shell32.dll shcore.dll shlwapi.dll user32.dll userenv.dll
  uxtheme.dll version.dll winmm.dll ws2_32.dll wtsapi32.dll authz.dll dxguid.dll
  api-ms-win-core-synch-l1-2-0.dll api-ms-win-core-winrt-l1-1-0.dll
  api-ms-win-core-winrt-string-l1-1-0.dll bcrypt.dll crypt32.dll "
windows_dlls=" $(echo $windows_dlls) "
missing=""
while IFS= read -r -d '' binary; do
    while read -r imported; do
        lower=$(echo "$imported" | tr 'A-Z' 'a-z')
        if [[ "$windows_dlls" != *" $lower "* ]] && [ ! -f "$stage/$imported" ]; then
            missing+=" ${binary#"$stage"/}:$imported"
        fi
    done < <(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
done < <(find "$stage" -name '*.exe' -print0 -o -name '*.dll' -print0)
[ -z "$missing" ] || fail "imports found neither in the zip nor among Windows' own DLLs:$missing"

# The licences: Qt's texts and Debian's copyright file of the Qt source, the GCC runtime's, and
# those of the header-only libraries compiled in (nlohmann/json, QCoro).
cp -r "$qt/licenses/." "$stage/licenses/qt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/gcc-runtime-copyright" 2>/dev/null ||
    cp /usr/share/doc/g++-mingw-w64-x86-64-posix/copyright "$stage/licenses/gcc-runtime-copyright"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licenses/mingw-w64-copyright"
cp /usr/share/doc/nlohmann-json3-dev/copyright "$stage/licenses/nlohmann-json-copyright"
cp /usr/share/doc/qcoro-qt6-dev/copyright "$stage/licenses/qcoro-copyright"
qt_version=$(sed -n 1p "$qt/quelbo-qt-complete")
{
    printf 'Quelbo %s for 64-bit Windows\r\n\r\n' "$version"
    printf 'Qt %s is linked dynamically under the GNU LGPL version 3 (licenses/qt/LGPL-3.0-only.txt).\r\n' "$qt_version"
    printf 'Its DLLs (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms/, styles/) are builds of the\r\n'
    printf 'unmodified Debian source package qt6-base %s, stripped of their symbol tables, and may be\r\n' "$qt_version"
    printf 'replaced by compatible builds.\r\n'
    printf 'That source is available from Debian (apt-get source qt6-base=%s); it was\r\n' "$qt_version"
    printf 'configured with these options:\r\n'
    sed -n '2,$p' "$qt/quelbo-qt-complete" | sed 's/^/  /; s/$/\r/'
    printf '\r\nThe GCC runtime DLLs (libstdc++-6.dll, libgcc_s_seh-1.dll) are under the GPL with the GCC\r\n'
    printf 'Runtime Library Exception, libwinpthread-1.dll under the MinGW-w64 licence: see licenses/.\r\n'
} >"$stage/LICENSES.txt"

(cd "$dist" && cmake -E tar cf "$name.zip" --format=zip "$name") || fail "packing $name.zip"
say "$(du -h "$dist/$name.zip" | cut -f1) in $dist/$name.zip"
echo "$dist/$name.zip"
