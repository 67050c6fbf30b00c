#pragma once

// Runs a task while keeping apart the diagnostic lines it writes.

#include "support/recording_diagnostic_log.h"
#include "support/wait.h"

#include <string>

namespace quelbo::test {

// Starts a task, runs it to its end and returns its value, with the lines written to the log
// meanwhile in `written` (each ended by a line feed), also when the task fails. The log is
// emptied before the task starts, since a task runs up to its first suspension when it is
// created.
template <typename Start>
auto capturing(RecordingDiagnosticLog& log, Start start, std::string& written) {
    log.lines.clear();
    try {
        auto value = quelbo::test::waitFor(start());
        written = log.text();
        return value;
    } catch (...) {
        written = log.text();
        throw;
    }
}

} // namespace quelbo::test
