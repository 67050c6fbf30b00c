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
program="$root/build/default/src/shell/quelbo"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # A machine without a desktop still runs the program, on a virtual X display.
    echo "run: no display found, starting Quelbo on a virtual X display (xvfb-run)"
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$@"
fi
exec "$program" "$@"
