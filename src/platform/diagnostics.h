#pragma once

#include <cstdio>
#include <string_view>

namespace quelbo {

// Writes one diagnostic line: the fixed prefix directly followed by the error text, nothing
// else (no level, no time stamp). Diagnostic lines are for developers only and never shown in
// the window.
void writeDiagnostic(std::string_view prefix, std::string_view text = {});

// Writes text and a line feed to the stream in one write, so that lines of interleaved tasks
// never mix, and flushes it.
void writeConsoleLine(std::FILE* stream, std::string_view text);

// Chooses where diagnostic lines go: standard output for the window program (the default),
// standard error for quelbo-report, whose standard output is the report alone. Called once at
// start-up, before any line is written.
void setDiagnosticStream(std::FILE* stream);

} // namespace quelbo
