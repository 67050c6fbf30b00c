#!/usr/bin/env bash
# Builds the libFuzzer targets in the sanitizer build (build/asan: clang, AddressSanitizer +
# UndefinedBehaviorSanitizer, the unit tests beside them), replays every kept regression input,
# then fuzzes each target for a bounded time. Any crash, sanitizer report, broken promise or hang
# (an input taking longer than 10 s) fails the script; the input is kept under
# build/asan/findings/<target>/ and belongs, once fixed, in fuzz/regressions/<target>/.
#
#   scripts/fuzz.sh                 every target, FUZZ_SECONDS (default 25) each
#   scripts/fuzz.sh device_id ...   only these targets
#   FUZZ_SECONDS=0 scripts/fuzz.sh  only the regression inputs and the seeds
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

seconds=${FUZZ_SECONDS:-25}
build=build/asan

cmake --preset asan >/dev/null
cmake --build --preset asan --target fuzz_targets

if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for source in fuzz/targets/*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

# Seeds from the recorded machines in samples/, when there are any: each target gets the
# outputs of the scripts it reads, joined in the order its source names (0x1E between them).
# The first file of a folder is taken with sed, which reads to the end: head would close the
# pipe early, and sort's late write would then end this script through pipefail.
seeds="$build/seeds"
rm -rf "$seeds"
join_sections() {
    local first=1
    for file in "$@"; do
        if [ $first -eq 0 ]; then printf '\x1e'; fi
        first=0
        if [ -f "$file" ]; then cat "$file"; fi
    done
}
for machine in samples/*/; do
    [ -f "$machine/pnp-inventory.json" ] || continue
    name=$(basename "$machine")
    m=$machine
    first_parent=$(find "$m/parent-device" -type f 2>/dev/null | sort | sed -n 1p)
    first_properties=$(find "$m/device-properties" -type f 2>/dev/null | sort | sed -n 1p)
    mkdir -p "$seeds"/{pnp_inventory,probe_platform,probe_monitors,probe_devices,monitor_records,output_decodings,device_id,device_paths}
    cp "$m/pnp-inventory.json" "$seeds/pnp_inventory/$name"
    for choice in $(seq 0 11); do
        { printf "\\x$(printf %02x "$choice")"
          join_sections "$m/bios.json" "$m/processors.json" "$m/base-board.json" \
              "$m/computer-system.json" "$m/operating-system.json" "$m/memory-modules.json" \
              "$m/physical-disks.json"; } >"$seeds/probe_platform/$name-$choice"
    done
    join_sections "$m/pnp-inventory.json" "$m/monitor-identity.json" \
        "$m/monitor-connections.json" "$m/monitor-source-modes.json" "$m/edid-registry.json" \
        "$first_parent" >"$seeds/probe_monitors/$name"
    for choice in 0 1; do
        { printf "\\x0$choice"
          join_sections "$m/pnp-inventory.json" "$first_properties" "$first_parent"; } \
            >"$seeds/probe_devices/$name-$choice"
    done
    first_bars=$(find "$m/bar-types" -type f 2>/dev/null | sort | sed -n 1p)
    first_ranges=$(find "$m/device-memory-addresses" -type f 2>/dev/null | sort | sed -n 1p)
    mkdir -p "$seeds/probe_device_classes"
    for choice in $(seq 0 17); do
        { printf "\\x$(printf %02x "$choice")"
          join_sections "$m/pnp-inventory.json" "$first_properties" "$first_bars" \
              "$first_ranges" "$first_parent" "$m/secure-boot.txt" "$m/csm.txt" \
              "$m/ahci.json"; } >"$seeds/probe_device_classes/$name-$choice"
    done
    for file in monitor-identity monitor-connections monitor-source-modes edid-registry; do
        [ -f "$m/$file.json" ] && cp "$m/$file.json" "$seeds/monitor_records/$name-$file"
    done
    for file in "$m"/*.json "$m"/*.txt; do
        [ -f "$file" ] || continue
        { printf '\x00'; cat "$file"; } >"$seeds/output_decodings/$name-$(basename "$file")"
    done
    for file in "$m"/parent-device/*; do
        [ -f "$file" ] && tr -d '\r\n' <"$file" >"$seeds/device_id/$name-$(basename "$file")"
    done
    # The shared runs' readers: the joined run's answer lines, each recorded value under the name
    # the joined script gives its query (read whole, and stopped at the time limit with a copy
    # cut after ten lines: first byte 0x20), and a batch's document.
    mkdir -p "$seeds/keyed_answers" "$seeds/edid_redaction"
    for choice in 00 20; do
        { printf "\\x$choice"
          for part in bios:BIOS processors:Processors base-board:BaseBoard \
              computer-system:ComputerSystem operating-system:OperatingSystem \
              memory-modules:MemoryModules physical-disks:PhysicalDisks \
              monitor-identity:MonitorIdentity monitor-connections:MonitorConnections \
              monitor-source-modes:MonitorSourceModes edid-registry:EdidRecords \
              secure-boot:SecureBoot csm:CSM ahci:AHCI; do
              file="$m/joined-queries/${part%%:*}.json"
              [ -f "$file" ] || continue
              printf '{"JoinedQuery":"%s","Printed":' "${part#*:}"
              cat "$file"
              printf '}\r\n'
          done; } >"$seeds/keyed_answers/$name-joined-$choice"
    done
    first_batch=$(find "$m/device-properties-batch" -type f 2>/dev/null | sort | sed -n 1p)
    if [ -n "$first_batch" ]; then
        { printf '\x00'; printf '{\r\n    "ACPI\\\\PNP0103\\\\0":  '; cat "$first_batch"
          printf '\r\n}\r\n'; } \
            >"$seeds/keyed_answers/$name-batch"
    fi
    # Each recorded EDID as its bytes, which the target writes in the compact form (0x01).
    grep -ohE '"EDID":  "[0-9, ]*"' "$m/edid-registry.json" 2>/dev/null | cut -d'"' -f4 |
        while read -r decimals; do
            { printf '\x01'
              for byte in ${decimals//,/ }; do printf "\\x$(printf %02x "$byte")"; done; } \
                >"$seeds/edid_redaction/$name-$(printf '%s' "$decimals" | md5sum | cut -c1-12)"
        done
    grep -ohE '"(PCIROOT|ACPI)\([^"]*' "$m"/device-properties/* 2>/dev/null | sort -u |
        head -200 | while read -r path; do
            printf '%s' "${path#\"}" >"$seeds/device_paths/$name-$(printf '%s' "$path" | md5sum | cut -c1-12)"
        done
done

# Leak checks off: Qt and the fuzz rigs keep process-wide objects on purpose.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

summary=()
for target in "${targets[@]}"; do
    program="$build/fuzz/fuzz_$target"
    echo "== $target"
    regressions=(fuzz/regressions/"$target"/*)
    if [ -e "${regressions[0]}" ]; then
        "$program" -runs=1 "${regressions[@]}" >"$build/regressions-$target.log" 2>&1 || {
            cat "$build/regressions-$target.log"
            echo "fuzz: a regression input of $target fails again" >&2
            exit 1
        }
    fi
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    inputs=("$corpus" "fuzz/corpus/$target")
    if [ -d "$seeds/$target" ]; then inputs+=("$seeds/$target"); fi
    log="$build/fuzz-$target.log"
    # libFuzzer takes a total time of 0 as no limit: no time means the inputs once each, no more.
    if [ "$seconds" -gt 0 ]; then length=(-max_total_time="$seconds"); else length=(-runs=0); fi
    # New inputs go to the first folder (build/, not committed).
    if ! "$program" "${length[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$findings/" "${inputs[@]}" >"$log" 2>&1; then
        tail -60 "$log"
        echo "fuzz: $target found a fault; its input is in $findings/" >&2
        exit 1
    fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    summary+=("$(printf '%-22s %12s executions' "$target" "$runs")")
done

echo "== fuzzing finished without findings (${seconds}s per target)"
printf '%s\n' "${summary[@]}"
