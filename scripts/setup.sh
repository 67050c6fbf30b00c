#!/usr/bin/env bash
# Prepares a Debian machine to build and test Quelbo: installs the packages the build, the
# tests, the fuzz targets (clang with its libFuzzer and sanitizer runtimes) and the Windows test
# build (MinGW-w64 with GoogleTest's sources, Wine) need, and puts the PCI and USB ID lists
# where the build embeds them from. acpica-tools brings iasl, which the tests decompile every
# SSDT the program writes with; locales lets the Wine tests compile a Chinese locale. Safe to run again: it installs only what is missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qcoro-qt6-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-noto-cjk xvfb xauth xdotool xclip imagemagick
    g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix googletest wine64 dpkg-dev qt6-base-dev-tools
    pci.ids usb.ids
    pciutils acpica-tools locales
    clang libclang-rt-14-dev lld
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The ID lists are outside data: taken from the shared folder beside the project when it
# exists, otherwise from the Debian packages pci.ids and usb.ids.
data="$root/src/knowledge/data"
mkdir -p "$data"
shared="$root/../shared/idlists"
for list in pci usb; do
    src=""
    if [ -f "$shared/$list.ids" ]; then
        src="$shared/$list.ids"
    else
        for candidate in "/usr/share/misc/$list.ids" "/usr/share/hwdata/$list.ids"; do
            if [ -f "$candidate" ]; then src="$candidate"; break; fi
        done
    fi
    if [ -z "$src" ]; then
        echo "setup: no $list.ids found (neither $shared nor the Debian package $list.ids)" >&2
        exit 1
    fi
    if ! cmp -s "$src" "$data/$list.ids"; then
        cp "$src" "$data/$list.ids"
    fi
    version=$(grep -m1 -E '^#[[:space:]]*Version:' "$data/$list.ids" | sed -E 's/^#[[:space:]]*//')
    echo "setup: $list.ids from $src (${version:-no version line})"
done
