// The program's own work in a detection: a whole --all detection of a recorded machine through
// the real coordinator and probes, with a process runner that answers every script at once
// from the recording in memory, so that only Quelbo's work is left. The baseline is the parse of
// both ID lists, measured in the same run. Choose the machine with QUELBO_SAMPLE_MACHINE
// (intel-desktop, the largest recording, by default).

#include "cli/report_command.h"
#include "detection/hardware_info_service.h"
#include "knowledge/identification/id_lists.h"
#include "platform/diagnostics.h"
#include "backends/windows/windows_probe.h"
#include "ratio_reporter.h"
#include "support/recorded/recorded_machine_runner.h"
#include "support/wait.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace quelbo;

// The probes' diagnostic lines are part of the work but not of the output: they go to /dev/null.
DiagnosticLog& diagnostics() {
    static std::FILE* null = std::fopen("/dev/null", "w");
    static StreamDiagnosticLog log(null != nullptr ? null : stderr);
    return log;
}

std::string machineName() {
    const char* chosen = std::getenv("QUELBO_SAMPLE_MACHINE");
    return chosen && *chosen ? chosen : "intel-desktop";
}

void detectOnce(HardwareInfoService& service, const DetectionProfile& request) {
    // Answered at once, the detection normally ends before the call returns.
    test::waitFor(service.detect(request));
    if (!service.cachedSnapshot(request.snapshotKey)) {
        std::fprintf(stderr, "detection_bench: the detection produced no snapshot\n");
        std::exit(1);
    }
}

void BM_ParseBothLists(benchmark::State& state) {
    for (auto _ : state) {
        IdList pci = parseIdList(pciIdListText());
        IdList usb = parseIdList(usbIdListText());
        benchmark::DoNotOptimize(pci);
        benchmark::DoNotOptimize(usb);
    }
}
BENCHMARK(BM_ParseBothLists);

// After the first detection of the process, which also made the one parse of the ID lists.
void BM_AllDetection(benchmark::State& state) {
    test::RecordedMachineRunner runner(test::samplesFolder() / machineName());
    HardwareInfoService service(windowsBackend(runner), diagnostics());
    const DetectionProfile request = detectionProfile(ReportProfile::All);
    detectOnce(service, request);
    for (auto _ : state) {
        detectOnce(service, request);
    }
    state.counters["runs"] =
        static_cast<double>(runner.runs().size()) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_AllDetection);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    bench::RatioReporter reporter;
    bench::runBenchmarks(argc, argv, reporter);
    reporter.printRatio(
        ("--all detection of " + machineName() + " against the ID-list parse").c_str(),
        "BM_AllDetection", "BM_ParseBothLists", 3);
    return 0;
}
