#!/usr/bin/env bash
# quelbo-report.exe --all on every recorded machine, run under Wine from the release's files with
# a Chinese locale (the console's OEM code page is then 936, so the stand-in powershell.exe writes
# GBK and the program must decode it), compared with what the Linux build prints for the same
# machine: the parsed JSON must be equal. This proves the code page, the process runner and the
# decoding on the real Windows path. Then each machine's EFI folder, written by both into a folder
# with a Chinese name, checked with OpenCore's own ocvalidate.
#
# Usage: compare_reports.sh <unpacked release folder> <Linux quelbo-report>
# Environment: WINEPREFIX (an initialised prefix) and TMPDIR as scripts/test-windows.sh sets them.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
release=$1
linux_report=$2
wine=/usr/lib/wine/wine64
stand_in_windows="$root/build/windows/stand-in"
stand_in_linux="$root/build/default/stand-in"
[ -f "$stand_in_windows/powershell.exe" ] || { echo "compare_reports: no $stand_in_windows/powershell.exe" >&2; exit 1; }
[ -x "$stand_in_linux/powershell" ] || { echo "compare_reports: no $stand_in_linux/powershell" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The Chinese locale the build compiled for Wine (cmake/WindowsDependencies.cmake): without it
# Wine would turn the Chinese folder name of the EFI run into noise.
export LOCPATH="$root/build/windows/locale"
[ -d "$LOCPATH/zh_CN.UTF-8" ] || { echo "compare_reports: no $LOCPATH/zh_CN.UTF-8" >&2; exit 1; }

# The recordings hold Chinese texts (the Windows edition, board makers' names): a report equal to
# the Linux one shows that they went through the code page 936 and back unharmed.
# The processor's instruction sets: a Windows program always asks the processor it runs on, so
# neither run replays the recorded CPUID leaves: both ask this computer's.
failures=0
for folder in "$root"/samples/*/; do
    machine=$(basename "$folder")
    [ -f "$folder/answers.tsv" ] || continue
    mkdir -p "$work/$machine/home"

    env -u QUELBO_BACKEND -u QUELBO_CPUID_LEAVES PATH="$stand_in_linux:$PATH" HOME="$work/$machine/home" \
        USERPROFILE="$work/$machine/home" QUELBO_SAMPLE_MACHINE="$machine" \
        "$linux_report" --all >"$work/$machine/linux.json" 2>"$work/$machine/linux.err" || {
        echo "compare_reports: $machine: the Linux quelbo-report failed:" >&2
        cat "$work/$machine/linux.err" >&2
        failures=$((failures + 1))
        continue
    }

    # Only the release's own files and the stand-in: a DLL missing from the zip fails here.
    started=$SECONDS
    env -u QUELBO_BACKEND -u QUELBO_CPUID_LEAVES LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all DISPLAY= \
        WINEPATH="Z:${stand_in_windows}" QUELBO_SAMPLE_MACHINE="$machine" \
        "$wine" "$release/quelbo-report.exe" --all >"$work/$machine/windows.json" 2>"$work/$machine/windows.err" || {
        echo "compare_reports: $machine: quelbo-report.exe failed under Wine:" >&2
        cat "$work/$machine/windows.err" >&2
        failures=$((failures + 1))
        continue
    }

    if python3 - "$work/$machine/linux.json" "$work/$machine/windows.json" <<'EOF'
import json, sys

def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)

linux, windows = load(sys.argv[1]), load(sys.argv[2])
if linux == windows:
    sys.exit(0)

def differences(a, b, where="$"):
    if type(a) is not type(b):
        yield f"{where}: {a!r} != {b!r}"
    elif isinstance(a, dict):
        for key in sorted(set(a) | set(b)):
            if key not in a or key not in b:
                yield f"{where}.{key}: only in {'Linux' if key in a else 'Windows'}"
            else:
                yield from differences(a[key], b[key], f"{where}.{key}")
    elif isinstance(a, list):
        if len(a) != len(b):
            yield f"{where}: {len(a)} items != {len(b)} items"
        for i, (x, y) in enumerate(zip(a, b)):
            yield from differences(x, y, f"{where}[{i}]")
    elif a != b:
        yield f"{where}: {a!r} != {b!r}"

for line in list(differences(linux, windows))[:20]:
    print("  " + line, file=sys.stderr)
sys.exit(1)
EOF
    then
        echo "compare_reports: $machine: the Windows report equals the Linux one ($((SECONDS - started)) s under Wine)"
    else
        echo "compare_reports: $machine: the Windows report differs from the Linux one (above)" >&2
        failures=$((failures + 1))
    fi

    # The EFI folder, written by the Windows program into a folder with a Chinese name and a
    # blank, must hold the same files as the Linux program's, and OpenCore's checker (where the
    # shared folder beside the project has it) must accept its config.plist. A machine without a
    # plan must get no folder from either.
    efi_linux="$work/$machine/efi-linux"
    efi_windows="$work/$machine/黑苹果 EFI"
    mkdir -p "$efi_linux" "$efi_windows"
    linux_efi=0
    env -u QUELBO_BACKEND -u QUELBO_CPUID_LEAVES PATH="$stand_in_linux:$PATH" HOME="$work/$machine/home" \
        USERPROFILE="$work/$machine/home" QUELBO_SAMPLE_MACHINE="$machine" \
        "$linux_report" --efi "$efi_linux" >/dev/null 2>&1 || linux_efi=$?
    windows_efi=0
    env -u QUELBO_BACKEND -u QUELBO_CPUID_LEAVES LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all DISPLAY= \
        WINEPATH="Z:${stand_in_windows}" QUELBO_SAMPLE_MACHINE="$machine" \
        "$wine" "$release/quelbo-report.exe" --efi "Z:$efi_windows" >"$work/$machine/efi.out" \
        2>"$work/$machine/efi.err" || windows_efi=$?
    if [ "$linux_efi" -ne 0 ]; then
        if [ "$windows_efi" -eq 0 ] || [ -e "$efi_windows/EFI" ]; then
            echo "compare_reports: $machine: quelbo-report.exe wrote an EFI folder for a machine without a plan" >&2
            failures=$((failures + 1))
        fi
        continue
    fi
    if [ "$windows_efi" -ne 0 ]; then
        echo "compare_reports: $machine: quelbo-report.exe --efi failed under Wine:" >&2
        cat "$work/$machine/efi.err" >&2
        failures=$((failures + 1))
        continue
    fi
    if [ "$(cd "$efi_linux" && find EFI -type f | sort)" != "$(cd "$efi_windows" && find EFI -type f | sort)" ]; then
        echo "compare_reports: $machine: the Windows EFI folder holds other files than the Linux one" >&2
        failures=$((failures + 1))
        continue
    fi
    ocvalidate="$root/../shared/tools/ocvalidate/ocvalidate"
    if [ -x "$ocvalidate" ]; then
        if "$ocvalidate" "$efi_windows/EFI/OC/config.plist" | grep -q "No issues found"; then
            echo "compare_reports: $machine: ocvalidate finds no issue in the config.plist quelbo-report.exe wrote"
        else
            echo "compare_reports: $machine: ocvalidate on the config.plist quelbo-report.exe wrote:" >&2
            "$ocvalidate" "$efi_windows/EFI/OC/config.plist" >&2 || true
            failures=$((failures + 1))
        fi
    else
        echo "compare_reports: $machine: EFI folder written; ocvalidate not beside the project, not checked"
    fi
done
[ "$failures" -eq 0 ]
