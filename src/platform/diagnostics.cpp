#include "platform/diagnostics.h"

#include <string>

namespace quelbo {

namespace {
std::FILE* diagnosticStream = nullptr;
}

void setDiagnosticStream(std::FILE* stream) {
    diagnosticStream = stream;
}

void writeDiagnostic(std::string_view prefix, std::string_view text) {
    std::FILE* out = diagnosticStream ? diagnosticStream : stdout;
    std::string line;
    line.reserve(prefix.size() + text.size() + 1);
    line.append(prefix).append(text).push_back('\n');
    // One write per line so that lines of interleaved tasks never mix.
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}

} // namespace quelbo
