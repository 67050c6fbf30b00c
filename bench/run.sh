#!/usr/bin/env bash
# Runs one measurement of bench/README.md, building what it needs first (build/default):
#   bash bench/run.sh parse         ID-list parse against the memchr line-scan floor
#   bash bench/run.sh detection     the program's own work in an --all detection, against the parse
#   bash bench/run.sh processes     PowerShell runs per detection and recorded machine (tables)
#   bash bench/run.sh concurrency   a detailed detection with a slow stand-in, against its critical path
#   bash bench/run.sh sessions      one PowerShell per detection against one per script (1 s a start)
#   bash bench/run.sh startup       start to first frame of the window, against a bare Qt window
#   bash bench/run.sh memory        peak memory of quelbo-report --all, against a bare Qt window
#   bash bench/run.sh all           each of them in turn
# Extra arguments go to the measuring program (for example --rounds 21, or Google Benchmark's
# --benchmark_repetitions=15).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/default"
what=${1:-}
shift || true

if [ ! -f "$build/build.ninja" ]; then
    cmake --preset default -S "$root" >/dev/null
fi
make_targets() { cmake --build "$build" -j2 --target "$@" >/dev/null; }

standin="$build/stand-in"
run() {
    case "$1" in
    parse)
        make_targets id_list_bench
        "$build/bench/id_list_bench" "${@:2}" ;;
    detection)
        make_targets detection_bench
        "$build/bench/detection_bench" "${@:2}" ;;
    processes)
        make_targets process_bench
        "$build/bench/process_bench" processes ;;
    sessions)
        make_targets process_bench
        "$build/bench/process_bench" sessions ;;
    concurrency)
        make_targets process_bench quelbo_powershell
        "$build/bench/process_bench" concurrency --stand-in-folder "$standin" "${@:2}" ;;
    startup)
        make_targets process_bench quelbo bare_qt_window quelbo_first_frame quelbo_powershell
        "$build/bench/process_bench" startup --stand-in-folder "$standin" \
            --quelbo "$build/src/shell/quelbo" --bare "$build/bench/bare_qt_window" \
            --preload "$build/bench/libquelbo_first_frame.so" "${@:2}" ;;
    memory)
        make_targets process_bench quelbo-report bare_qt_window quelbo_powershell
        "$build/bench/process_bench" memory --stand-in-folder "$standin" \
            --report "$build/src/cli/quelbo-report" --bare "$build/bench/bare_qt_window" "${@:2}" ;;
    *)
        sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
        exit 2 ;;
    esac
}

if [ "$what" = all ]; then
    for each in parse detection processes concurrency startup memory; do
        echo "== $each"
        run "$each" "$@"
    done
else
    run "$what" "$@"
fi
