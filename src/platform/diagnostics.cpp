/*
 * Puts each line together in memory, line feed included, so that a single fwrite hands it to the
 * stream.
 */
#include "platform/diagnostics.h"

#include <string>

namespace quelbo {

void writeConsoleLine(std::FILE* stream, std::string_view text) {
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

void StreamDiagnosticLog::writeLine(std::string_view prefix, std::string_view text) {
    std::string line;
    line.reserve(prefix.size() + text.size());
    line.append(prefix).append(text);
    // Prefix and text go in one call, since each call ends its line.
    writeConsoleLine(stream_, line);
}

} // namespace quelbo
