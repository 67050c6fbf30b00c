#pragma once

#include <cstdio>
#include <string_view>

namespace quelbo {

// Where diagnostic lines go. A line is the fixed prefix directly followed by the error text,
// nothing else (no level, no time stamp). Diagnostic lines are for developers only and never
// shown in the window. The program makes one log and passes it to whatever writes lines.
class DiagnosticLog {
public:
    virtual ~DiagnosticLog() = default;

    void write(std::string_view prefix, std::string_view text = {}) { writeLine(prefix, text); }

protected:
    virtual void writeLine(std::string_view prefix, std::string_view text) = 0;
};

// Writes each line to a console stream: standard output for the window program, standard error
// for quelbo-report, whose standard output is the report alone.
class StreamDiagnosticLog final : public DiagnosticLog {
public:
    explicit StreamDiagnosticLog(std::FILE* stream) : stream_(stream) {}

protected:
    void writeLine(std::string_view prefix, std::string_view text) override;

private:
    std::FILE* stream_;
};

// Writes text and a line feed to the stream in one write, so that lines of interleaved tasks
// never mix, and flushes it.
void writeConsoleLine(std::FILE* stream, std::string_view text);

} // namespace quelbo
