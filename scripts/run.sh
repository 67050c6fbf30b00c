#!/usr/bin/env bash
# Sets up the machine, builds Quelbo and starts the window program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
cmake --preset default
cmake --build --preset default --target quelbo

if ! command -v powershell >/dev/null 2>&1; then
    echo "run: no Windows PowerShell on this machine, so every hardware query fails and the cards stay empty"
fi
exec "$root/build/default/src/shell/quelbo" "$@"
