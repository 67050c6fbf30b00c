#include "platform/diagnostics.h"

#include <string>

namespace quelbo {

namespace {
std::FILE* diagnosticStream = nullptr;
}

void setDiagnosticStream(std::FILE* stream) {
    diagnosticStream = stream;
}

void writeConsoleLine(std::FILE* stream, std::string_view text) {
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

void writeDiagnostic(std::string_view prefix, std::string_view text) {
    std::string line;
    line.reserve(prefix.size() + text.size());
    line.append(prefix).append(text);
    writeConsoleLine(diagnosticStream ? diagnosticStream : stdout, line);
}

} // namespace quelbo
