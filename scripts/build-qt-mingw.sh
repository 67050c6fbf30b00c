#!/usr/bin/env bash
# Builds Qt 6 for 64-bit Windows (MinGW-w64, the -posix compilers) from Debian's own source
# package of the very Qt this machine has, with the host's Qt tools (moc, rcc, uic), and keeps
# the installed result in a cache folder outside the checkout. Prints that folder's path as its
# last line of standard output.
#
# Only what Quelbo uses is built and installed: Core, Gui, Widgets, Test (the UI tests), the
# Windows platform plugin, the offscreen one (the tests under Wine) and the Windows styles; the
# Qt modules and plugins nothing loads are left out, and so are the widgets and text formats the
# program never shows. The cache folder's name carries the Qt version and a hash of
# the options, so a Qt of another version or with other options is never taken for this one. A
# folder counts as finished only when it holds the marker written after a complete install; the
# install goes into a staging folder that is renamed into place, so a build that fails or is cut
# short never leaves a finished-looking folder. The build folder is kept, and an interrupted
# build resumes from it.
#
# Where the folder beside the project holds shared/cache/<the folder's name>.tar.xz (as CI lays
# it out), that archive is unpacked instead of building, after checking its marker.
#
# Environment: QUELBO_CACHE (default ~/.cache/quelbo), QUELBO_QT_JOBS (default 2),
# QUELBO_PREBUILT_QT (the folder of prebuilt archives, default ../shared/cache beside the project).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

say() { echo "build-qt-mingw: $*" >&2; }
fail() { say "FAILED: $*"; exit 1; }

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# --- What is needed -------------------------------------------------------------------------
packages=(cmake ninja-build dpkg-dev g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq || fail "apt-get update"
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >&2 || fail "installing ${missing[*]}"
fi
for tool in x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres \
            cmake ninja dpkg-source /usr/lib/qt6/libexec/moc; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
done

# The source of the host's own Qt: its exact Debian version.
deb_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${deb_version#*:}
qt_version=${qt_version%%[+~-]*}
[ -n "$qt_version" ] || fail "cannot tell the version of qt6-base-dev ($deb_version)"

# The configure options. Every option that changes the result is in this list, and the list is
# in the cache folder's name (as a hash), so changing one builds a new Qt.
# OpenGL stays on: Qt 6.4's Windows platform plugin does not compile without it (its window
# code uses QOpenGLStaticContext unconditionally). Debian's repacked source lacks the wintab
# header, so tablet events are off. Direct2D stays on too: Qt Gui compiles its DirectWrite font
# database, which the Windows platform plugin uses, only with it. The image format plugins the
# program does not use are left out to save build time. Optimised for size: the release zip
# carries these DLLs, and the program's few widgets need no more speed than -Os gives.
qt_options=(
    -DBUILD_SHARED_LIBS=ON
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_ico=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_optimize_size=ON
    -DFEATURE_pdf=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_movie=OFF
    -DFEATURE_undocommand=OFF
    -DFEATURE_undostack=OFF
    -DFEATURE_undogroup=OFF
    -DFEATURE_filesystemmodel=OFF
    -DFEATURE_graphicsview=OFF
    -DFEATURE_calendarwidget=OFF
    -DFEATURE_datetimeedit=OFF
    -DFEATURE_dial=OFF
    -DFEATURE_lcdnumber=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_dockwidget=OFF
    -DFEATURE_toolbox=OFF
    -DFEATURE_wizard=OFF
    -DFEATURE_colordialog=OFF
    -DFEATURE_fontdialog=OFF
    -DFEATURE_filedialog=OFF
    -DFEATURE_errormessage=OFF
    -DFEATURE_columnview=OFF
    -DFEATURE_undoview=OFF
    -DFEATURE_keysequenceedit=OFF
    -DFEATURE_splashscreen=OFF
    -DFEATURE_fontcombobox=OFF
    -DFEATURE_datawidgetmapper=OFF
)
# The build folders of the Qt modules and plugins that are neither built nor installed: OpenGL
# Widgets, the Direct2D and minimal platform plugins, and the platform support of framebuffer
# platforms. (The OpenGL module stays: the Windows platform plugin links it, though it imports
# nothing from it, so the release does not ship it.)
skipped_dirs=(
    src/openglwidgets
    src/plugins/platforms/direct2d
    src/plugins/platforms/minimal
    src/platformsupport
)
toolchain="$root/cmake/mingw-w64-x86_64-compilers.cmake"
options_hash=$( { printf '%s\n' "$deb_version" "${qt_options[@]}" "${skipped_dirs[@]}"; cat "$toolchain"; } |
                sha256sum | cut -c1-12)
cache=${QUELBO_CACHE:-$HOME/.cache/quelbo}
name="qt6-mingw-$qt_version-$options_hash"
prefix="$cache/$name"
marker="$prefix/quelbo-qt-complete"

if [ -f "$marker" ]; then
    say "using the cached Qt $qt_version in $prefix"
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/$name.lock"
flock 9 || fail "cannot lock $cache/$name.lock"
if [ -f "$marker" ]; then
    say "another run has just built it: $prefix"
    echo "$prefix"
    exit 0
fi

# --- A prebuilt archive ----------------------------------------------------------------------
# CI lays a shared cache folder beside the project; an archive there named after the folder this
# script would build is that folder packed (tar -cJf from inside the cache folder). It is taken
# only when its marker holds exactly this script's version and options; anything else builds from
# source. It is unpacked into the staging folder and renamed into place like a build, so that an
# interrupted unpack never looks finished.
prebuilt_dir=${QUELBO_PREBUILT_QT:-$(cd "$root/.." && pwd)/shared/cache}
archive="$prebuilt_dir/$name.tar.xz"
staging="$cache/$name.staging"
expected_marker=$(printf '%s\n' "$deb_version" "${qt_options[@]}")
if [ -f "$archive" ]; then
    say "unpacking the prebuilt Qt $archive"
    rm -rf "$staging"
    mkdir -p "$staging"
    if ! tar -xJf "$archive" -C "$staging" 2>"$cache/$name.unpack.log"; then
        say "the archive $archive failed to unpack ($(tail -n 1 "$cache/$name.unpack.log")): building from source"
    elif [ ! -f "$staging/$name/quelbo-qt-complete" ]; then
        say "the archive $archive holds no finished $name folder: building from source"
    elif [ "$(cat "$staging/$name/quelbo-qt-complete")" != "$expected_marker" ]; then
        say "the archive $archive was built with other options than this script's: building from source"
    elif [ ! -f "$staging/$name/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
        say "the archive $archive lacks qt.toolchain.cmake: building from source"
    else
        rm -rf "$prefix"
        mv "$staging/$name" "$prefix"
        rm -rf "$staging" "$cache/$name.unpack.log"
        say "Qt $qt_version for MinGW-w64 unpacked into $prefix ($(du -sh "$prefix" | cut -f1))"
        echo "$prefix"
        exit 0
    fi
    rm -rf "$staging" "$cache/$name.unpack.log"
elif [ -d "$prebuilt_dir" ]; then
    others=$(cd "$prebuilt_dir" && ls -1 qt6-mingw-*.tar.xz 2>/dev/null | tr '\n' ' ')
    say "$prebuilt_dir holds no $name.tar.xz${others:+ (only ${others% }, built with other options or another Qt)}: building from source"
fi

# --- The source -----------------------------------------------------------------------------
work="$cache/$name.work"
src_parent="$work/source"
mkdir -p "$src_parent"
# dpkg-source unpacks into <package>-<upstream version>: the one folder there.
src_dir=$(find "$src_parent" -mindepth 1 -maxdepth 1 -type d -print -quit)
if [ -z "$src_dir" ] || [ ! -f "$src_parent/.complete" ]; then
    rm -rf "$src_parent"
    mkdir -p "$src_parent"
    # apt-get source needs a deb-src entry for the archive the machine's packages come from.
    if ! apt-get source --print-uris "qt6-base=$deb_version" >/dev/null 2>&1; then
        list=/etc/apt/sources.list.d/quelbo-deb-src.sources
        say "adding deb-src entries for the Debian archives in $list"
        entries=$(mktemp)
        # The Debian archives of the deb822 files and of sources.list, as deb-src entries.
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] && [ "$f" != "$list" ] || continue
            awk 'BEGIN { RS = ""; ORS = "\n\n" }
                 /(^|\n)Types:[^\n]*deb([ \n]|$)/ && /debian\.org/ && !/Enabled: *no/ {
                     sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$entries"
        done
        if [ -f /etc/apt/sources.list ]; then
            grep -E '^deb[[:space:]]' /etc/apt/sources.list | grep 'debian\.org' |
                while read -r _ rest; do
                    # One-line entries become deb822 ones: URI, suite, components.
                    set -- $rest
                    case "$1" in \[*) shift ;; esac
                    uri=$1; suite=$2; shift 2
                    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n' "$uri" "$suite" "$*"
                done >>"$entries"
        fi
        [ -s "$entries" ] || fail "no Debian archive among the apt sources to add a deb-src entry for"
        "${sudo_cmd[@]}" cp "$entries" "$list"
        rm -f "$entries"
        "${sudo_cmd[@]}" apt-get update -qq || fail "apt-get update after adding $list"
    fi
    say "fetching Debian's source of qt6-base $deb_version"
    (cd "$src_parent" && apt-get source -qq "qt6-base=$deb_version" >&2) ||
        fail "apt-get source qt6-base=$deb_version was refused or failed"
    src_dir=$(find "$src_parent" -mindepth 1 -maxdepth 1 -type d -print -quit)
    [ -f "$src_dir/CMakeLists.txt" ] || fail "apt-get source gave no Qt source folder in $src_parent"
    # The downloaded archives are not needed once unpacked (with Debian's patches applied).
    find "$src_parent" -maxdepth 1 -type f -delete
    touch "$src_parent/.complete"
fi

# --- Configure, build, install --------------------------------------------------------------
build="$work/build"
mkdir -p "$build"
if [ ! -f "$build/build.ninja" ]; then
    say "configuring Qt $qt_version for MinGW-w64"
    cmake -S "$src_dir" -B "$build" -G Ninja \
          -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
          -DCMAKE_INSTALL_PREFIX="$prefix" \
          "${qt_options[@]}" >"$work/configure.log" 2>&1 || {
        tail -n 40 "$work/configure.log" >&2
        rm -f "$build/build.ninja"
        fail "configuring Qt (log: $work/configure.log)"
    }
fi
# What to build: every folder target below "all" but the skipped folders. A folder that holds a
# skipped one is replaced by its sub-folders, so that its siblings are still built.
is_skipped() {
    local dir
    for dir in "${skipped_dirs[@]}"; do [ "$1" = "$dir/all" ] && return 0; done
    return 1
}
holds_skipped() {
    local dir
    for dir in "${skipped_dirs[@]}"; do
        [ "$1" = all ] && return 0
        case "$dir/" in "${1%all}"*) return 0 ;; esac
    done
    return 1
}
expand() {
    local input
    for input in $(ninja -C "$build" -t query "$1" | awk '/input:/ { f = 1; next } /outputs:/ { f = 0 } f && $1 != "|" && $1 != "||" { print $1 }'); do
        if is_skipped "$input"; then
            continue
        elif [[ "$input" == */all || "$input" == all ]] && holds_skipped "$input"; then
            expand "$input"
        else
            echo "$input"
        fi
    done
}
mapfile -t wanted < <(expand all)
[ ${#wanted[@]} -gt 0 ] || fail "no Qt build targets found below all"
steps=$(ninja -C "$build" -n "${wanted[@]}" 2>/dev/null | grep -c '^\[' || true)
say "building Qt $qt_version for MinGW-w64: $steps steps left, -j${QUELBO_QT_JOBS:-2}"
start=$SECONDS
ninja -C "$build" -j"${QUELBO_QT_JOBS:-2}" "${wanted[@]}" >"$work/build.log" 2>&1 || {
    grep -E -B2 -A20 'FAILED|error:' "$work/build.log" | head -n 60 >&2
    fail "building Qt (log: $work/build.log)"
}
say "built in $((SECONDS - start)) s"

# The skipped folders install nothing: their install scripts are emptied (cmake writes them
# again at the next configure).
for dir in "${skipped_dirs[@]}"; do
    [ -f "$build/$dir/cmake_install.cmake" ] && : >"$build/$dir/cmake_install.cmake"
done
rm -rf "$staging"
DESTDIR="$staging" cmake --install "$build" >"$work/install.log" 2>&1 ||
    fail "installing Qt into the staging folder (log: $work/install.log)"
# DESTDIR puts the tree below the full prefix path; that tree is what is moved into place.
staged="$staging$prefix"
[ -f "$staged/lib/cmake/Qt6/qt.toolchain.cmake" ] || fail "the installed Qt lacks qt.toolchain.cmake"
# The licence texts and Debian's copyright file go with the libraries, for the release to ship.
mkdir -p "$staged/licenses"
cp -r "$src_dir/LICENSES/." "$staged/licenses/"
cp "$src_dir/debian/copyright" "$staged/licenses/debian-copyright"
printf '%s\n' "$expected_marker" >"$staged/quelbo-qt-complete"
rm -rf "$prefix"
mv "$staged" "$prefix"
rm -rf "$staging"
say "Qt $qt_version for MinGW-w64 is in $prefix ($(du -sh "$prefix" | cut -f1))"
echo "$prefix"
