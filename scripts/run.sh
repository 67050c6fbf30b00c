#!/usr/bin/env bash
# Sets up the machine, builds Quelbo and starts the window program.
#
#   bash scripts/run.sh                  Windows: this PC. Linux: this machine through the Linux
#                                        back end (or a powershell already on PATH).
#   bash scripts/run.sh --machine NAME   a recorded machine of samples/ (intel-desktop,
#                                        intel-laptop, amd-desktop, cometlake-laptop,
#                                        haswell-desktop, unknown-gpu-desktop, or a folder
#                                        path), answered by the stand-in powershell built from
#                                        tools/.
# QUELBO_SAMPLE_MACHINE=NAME or QUELBO_BACKEND=powershell in the environment also choose the
# stand-in (the default machine is intel-desktop). Other arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

machine="${QUELBO_SAMPLE_MACHINE:-}"
arguments=()
while [ $# -gt 0 ]; do
    case "$1" in
    --machine)
        [ $# -ge 2 ] || { echo "run: --machine needs a recorded machine's name" >&2; exit 2; }
        machine="$2"
        shift 2
        ;;
    --machine=*)
        machine="${1#--machine=}"
        shift
        ;;
    *)
        arguments+=("$1")
        shift
        ;;
    esac
done

use_stand_in=false
if [ -n "$machine" ] || { [ "${QUELBO_BACKEND:-}" = "powershell" ] && ! command -v powershell >/dev/null 2>&1; }; then
    use_stand_in=true
    machine="${machine:-intel-desktop}"
    folder="$machine"
    case "$machine" in
    */*) ;;
    *) [ -d "$machine" ] || folder="$root/samples/$machine" ;;
    esac
    if [ ! -f "$folder/answers.tsv" ]; then
        echo "run: no recorded machine '$machine'; samples/ holds:" >&2
        for answers in "$root"/samples/*/answers.tsv; do
            echo "  $(basename "$(dirname "$answers")")" >&2
        done
        exit 2
    fi
fi

bash scripts/setup.sh
cmake --preset default
targets=(quelbo)
if $use_stand_in; then targets+=(quelbo_powershell); fi
cmake --build --preset default --target "${targets[@]}"

if $use_stand_in; then
    # The stand-in goes first on PATH, so the program's PowerShell back end asks it.
    export PATH="$root/build/default/stand-in:$PATH"
    export QUELBO_SAMPLE_MACHINE="$machine"
    # The recorded machine's own processor answers CPUID, not the one running the program.
    if [ -f "$folder/cpuid-leaves.txt" ]; then
        QUELBO_CPUID_LEAVES="$(cd "$folder" && pwd)/cpuid-leaves.txt"
        export QUELBO_CPUID_LEAVES
    else
        unset QUELBO_CPUID_LEAVES
    fi
    unset QUELBO_BACKEND
    echo "run: showing the recorded machine '$machine' ($folder), answered by the stand-in powershell"
elif ! command -v powershell >/dev/null 2>&1 && [ "${QUELBO_BACKEND:-}" != "powershell" ]; then
    # The program chooses its back end itself (QUELBO_BACKEND=linux|powershell, else PowerShell
    # when a powershell is on PATH, else the Linux back end) and names it on the console.
    echo "run: no powershell on PATH, so Quelbo shows this machine through the Linux back end" \
        "(--machine NAME shows a recorded machine instead)"
fi
program="$root/build/default/src/shell/quelbo"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # A machine without a desktop still runs the program, on a virtual X display.
    echo "run: no display found, starting Quelbo on a virtual X display (xvfb-run)"
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$program" ${arguments[@]+"${arguments[@]}"}
fi
exec "$program" ${arguments[@]+"${arguments[@]}"}
