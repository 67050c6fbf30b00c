#pragma once

// A diagnostic log that keeps the lines it is given, for tests that check what was written.
// Header-only and Qt-free, so that the Windows test build can use it too.

#include "platform/diagnostics.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelbo::test {

class RecordingDiagnosticLog final : public DiagnosticLog {
public:
    // Every line written, prefix and text joined, in order.
    std::vector<std::string> lines;

    // The lines as a console would show them: each followed by a line feed.
    std::string text() const {
        std::string all;
        for (const std::string& line : lines) {
            all.append(line).push_back('\n');
        }
        return all;
    }

    // Whether any line contains the text.
    bool contains(std::string_view part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

protected:
    void writeLine(std::string_view prefix, std::string_view text) override {
        std::string line(prefix);
        line.append(text);
        lines.push_back(std::move(line));
    }
};

} // namespace quelbo::test
