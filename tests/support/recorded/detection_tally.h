#pragma once

// What one detection asks of PowerShell on a recorded machine: how many scripts it runs, in how
// many PowerShell processes. Header-only; the user links the detection
// layer.

#include "backends/windows/windows_probe.h"
#include "detection/hardware_info_service.h"
#include "model/categories.h"
#include "support/manual_clock.h"
#include "support/recorded/recorded_machine_runner.h"
#include "support/recording_diagnostic_log.h"

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quelbo::test {

struct DetectionTally {
    // Every run, in starting order, with the round that answered it.
    std::vector<RecordedMachineRunner::Run> runs;
    // The rounds the detection needed: one per run, as the detection's one PowerShell process
    // answers its scripts in turn.
    int rounds = 0;
    // The PowerShell processes it started.
    int starts = 0;
    // The snapshot's JSON with the device maps beside it, and the diagnostic lines written.
    Json snapshot;
    std::string diagnostics;
};

// Runs the detection through the real coordinator and probes, answering the runs in rounds.
// The operations are the program's own unless given (the benchmarks compare them with the
// per-device path); the machine answers with the faults given.
inline DetectionTally tallyDetection(const std::filesystem::path& machineFolder,
                                     std::vector<InfoCategory> categories, bool overview,
                                     CategoryOperations operations = windowsCategoryOperations(),
                                     standin::Faults faults = {}) {
    RecordedMachineRunner runner(machineFolder, RecordedMachineRunner::Pace::Rounds,
                                 std::move(faults));
    RecordingDiagnosticLog diagnostics;
    HardwareInfoService service(withPowerShell(std::move(operations), runner), diagnostics);
    const std::string key(overview ? kOverviewSnapshotKey : kDetailSnapshotKey);
    bool done = false;
    std::exception_ptr failure;
    auto body = [&]() -> QCoro::Task<void> {
        try {
            // The profile is built before the await: GCC 12 destroys a braced temporary in a
            // co_await operand twice.
            DetectionProfile profile{std::move(categories), overview, key};
            co_await service.detect(std::move(profile));
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    };
    auto task = body();
    while (!done) {
        QCoreApplication::processEvents();
        if (!runner.answerRound() && !done) {
            throw std::runtime_error("the detection waits for something other than PowerShell");
        }
    }
    QCoreApplication::processEvents(); // the last status texts
    if (failure) {
        std::rethrow_exception(failure);
    }
    DetectionTally tally{runner.runs(), runner.rounds(), runner.starts(), Json::object(),
                         diagnostics.text()};
    if (const auto snapshot = service.cachedSnapshot(key)) {
        tally.snapshot["snapshot"] = snapshot->toJson();
    }
    tally.snapshot["deviceMaps"] = service.deviceMaps(key);
    return tally;
}

// Runs the detection on the manual clock, moving it on by `step` whenever the detection waits,
// for at most 1000 s of clock time; gives how long the detection took on the clock.
inline std::chrono::nanoseconds detectOnManualClock(HardwareInfoService& service,
                                                    ManualClock& clock, DetectionProfile profile,
                                                    std::chrono::milliseconds step) {
    using namespace std::chrono_literals;
    bool done = false;
    auto body = [&]() -> QCoro::Task<void> {
        co_await service.detect(std::move(profile));
        done = true;
    };
    const auto start = clock.now();
    auto task = body();
    while (!done && clock.now() - start < 1000s) {
        QCoreApplication::processEvents();
        clock.advance(step);
    }
    QCoreApplication::processEvents();
    return clock.now() - start;
}

} // namespace quelbo::test
