#!/usr/bin/env bash
# Compiles every Windows-only source (the Qt-free Win32 code under src/*/win/) with the
# MinGW-w64 cross compiler. Only the syntax is checked; nothing is linked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cxx=x86_64-w64-mingw32-g++
command -v "$cxx" >/dev/null || { echo "check-windows: $cxx is missing (run scripts/setup.sh)" >&2; exit 1; }
status=0
count=0
while IFS= read -r -d '' source; do
    count=$((count + 1))
    if ! "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -DUNICODE -D_UNICODE \
        -I "$root/src" "$source"; then
        echo "check-windows: FAILED $source" >&2
        status=1
    fi
done < <(find "$root/src" -path '*/win/*.cpp' -print0 | sort -z)
echo "check-windows: $count Windows sources checked"
exit $status
