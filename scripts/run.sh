#!/usr/bin/env bash
# Sets up the machine, builds Quelbo and starts the window program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
cmake --preset default
cmake --build --preset default --target quelbo

# The program chooses its back end itself (QUELBO_BACKEND=linux|powershell, else PowerShell when
# a powershell is on PATH, else the Linux back end) and names it on the console.
if ! command -v powershell >/dev/null 2>&1 && [ "${QUELBO_BACKEND:-}" != "powershell" ]; then
    echo "run: no powershell on PATH, so Quelbo shows this machine through the Linux back end"
fi
program="$root/build/default/src/shell/quelbo"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # A machine without a desktop still runs the program, on a virtual X display.
    echo "run: no display found, starting Quelbo on a virtual X display (xvfb-run)"
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$@"
fi
exec "$program" "$@"
