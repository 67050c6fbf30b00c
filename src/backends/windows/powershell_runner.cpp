#include "backends/windows/powershell_runner.h"

#include "platform/native_console.h"

#include <stdexcept>

namespace quelbo {

namespace {
std::string timeLimitMessage() {
    return "PowerShell did not finish within " + std::to_string(kPowerShellTimeLimit.count()) +
           " seconds and was stopped";
}
} // namespace

QCoro::Task<RunResult> PowerShellRunner::run(std::string script) {
    QStringList arguments;
    arguments << QStringLiteral("-Command") << QString::fromStdString(script);
    ProcessResult process =
        co_await processes_.run(QStringLiteral("powershell"), arguments, kPowerShellTimeLimit);
    RunResult result;
    result.exitCode = process.exitCode;
    result.standardOutput = native::consoleBytesToUtf8(process.standardOutput);
    result.standardError = native::consoleBytesToUtf8(process.standardError);
    if (process.timedOut) {
        if (result.exitCode == 0) {
            result.exitCode = -1;
        }
        if (!result.standardError.empty() && result.standardError.back() != '\n') {
            result.standardError.push_back('\n');
        }
        result.standardError += timeLimitMessage();
    }
    co_return result;
}

std::vector<Json> decodeRecordList(const RunResult& result, Trim trim, DiagnosticLog* unexpected) {
    if (result.exitCode != 0) {
        return {};
    }
    const std::string_view text = trim == Trim::Yes ? trimWhitespace(result.standardOutput)
                                                    : std::string_view(result.standardOutput);
    if (text.starts_with('[')) {
        Json parsed = Json::parse(text);
        if (!parsed.is_array()) {
            throw std::runtime_error("expected a JSON array");
        }
        return std::vector<Json>(parsed.begin(), parsed.end());
    }
    if (text.starts_with('{')) {
        return {Json::parse(text)};
    }
    if (unexpected) {
        unexpected->write("Unexpected output format: ", text);
    }
    return {};
}

Json decodeSingleRecord(const RunResult& result, std::string_view failurePrefix,
                        DiagnosticLog& diagnostics) {
    if (result.exitCode != 0) {
        diagnostics.write(failurePrefix, result.standardError);
        return Json::object();
    }
    Json parsed = Json::parse(trimWhitespace(result.standardOutput));
    if (!parsed.is_object()) {
        throw std::runtime_error("expected a JSON object, got " + std::string(parsed.type_name()));
    }
    return parsed;
}

bool decodeFlag(const RunResult& result) {
    return result.exitCode == 0 && trimWhitespace(result.standardOutput) == "1";
}

std::string powerShellLiteral(std::string_view text) {
    // U+2018..U+201B are E2 80 98..9B in UTF-8.
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('\'');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') {
            quoted.append("''");
            continue;
        }
        if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
            static_cast<unsigned char>(text[i + 2]) >= 0x98 &&
            static_cast<unsigned char>(text[i + 2]) <= 0x9B) {
            const std::string_view quote = text.substr(i, 3);
            quoted.append(quote).append(quote);
            i += 2;
            continue;
        }
        quoted.push_back(c);
    }
    quoted.push_back('\'');
    return quoted;
}

} // namespace quelbo
