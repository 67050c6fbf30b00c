#pragma once

// One detection's probe on a canned PowerShell, for the tests of the probes. Header-only.

#include "backends/windows/windows_probe.h"
#include "support/capturing.h"
#include "support/powershell_device_output.h"
#include "support/recording_diagnostic_log.h"
#include "support/scripted_process_runner.h"

#include <string>
#include <utility>

namespace quelbo::test {

// A run that ended with exit code 1 and this standard error text.
inline ProcessResult failedRun(std::string standardError) {
    ProcessResult result;
    result.exitCode = 1;
    result.standardError = std::move(standardError);
    return result;
}

// A run that ended with exit code 0 and printed this text.
inline ProcessResult printedRun(std::string standardOutput) {
    ProcessResult result;
    result.standardOutput = std::move(standardOutput);
    return result;
}

// A probe whose PowerShell answers from canned outputs and whose diagnostic lines are kept.
struct ProbeMachine {
    explicit ProbeMachine(bool overview = false) : probe(overview, runner, diagnostics) {}

    // Files an entity straight into its bucket, as the PnP inventory would.
    void file(const PnpEntityText& entity) {
        probe.buckets.find(*entity.pnpClass)->push_back(pnpEntity(entity));
    }

    ScriptedProcessRunner processes;
    PowerShellRunner runner{processes};
    RecordingDiagnosticLog diagnostics;
    WindowsProbe probe;
};

// Runs the query on a fresh machine whose script containing the needle gets the answer, and
// returns its value; the diagnostic lines it wrote go to `written`.
template <typename Query>
auto runAnswered(std::string needle, ProcessResult answer, Query query, std::string& written) {
    ProbeMachine machine;
    machine.processes.answer(std::move(needle), std::move(answer));
    return capturing(
        machine.diagnostics, [&] { return query(machine.probe); }, written);
}

} // namespace quelbo::test
