#include "backends/windows/powershell_runner.h"

#include "platform/native_console.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <utility>

namespace quelbo {

namespace {

std::string timeLimitMessage() {
    return "PowerShell did not finish within " + std::to_string(kPowerShellTimeLimit.count()) +
           " seconds and was stopped";
}

// Blanks within a line: a CR stays behind at a line's end when lines are cut at LF.
bool isLineBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// One past the end of the JSON value that starts at `start` with "[" or "{": where its brackets
// close again, the brackets inside strings not counted. npos when they never close.
std::size_t valueEnd(std::string_view text, std::size_t start) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

} // namespace

RunResult stoppedAtTimeLimit(RunResult printed) {
    printed.timedOut = true;
    if (printed.exitCode == 0) {
        printed.exitCode = -1;
    }
    if (!printed.standardError.empty() && printed.standardError.back() != '\n') {
        printed.standardError.push_back('\n');
    }
    printed.standardError += timeLimitMessage();
    return printed;
}

RunResult decodedRun(int exitCode, std::string_view standardOutput, std::string_view standardError,
                     bool timedOut) {
    RunResult result;
    result.exitCode = exitCode;
    result.standardOutput = native::consoleBytesToUtf8(standardOutput);
    result.standardError = native::consoleBytesToUtf8(standardError);
    return timedOut ? stoppedAtTimeLimit(std::move(result)) : result;
}

namespace {

// The loop's names start with "quelbo" so that no script's own variable meets them; each script
// runs in a child scope, so that what it defines is gone before the next one runs, as it would be
// with a process of its own. Its last statement's status is read within its own scope.
constexpr std::string_view kLoopTemplate =
    "$quelboEnd = '[[endMark]]'\n"
    "$quelboInput = [Console]::OpenStandardInput()\n"
    "$quelboUtf8 = New-Object System.Text.UTF8Encoding $false\n"
    "while ($true) {\n"
    "    $quelboHeader = ''\n"
    "    while (($quelboByte = $quelboInput.ReadByte()) -ge 0 -and $quelboByte -ne 10) {\n"
    "        $quelboHeader += [char]$quelboByte\n"
    "    }\n"
    "    if ($quelboByte -lt 0) { break }\n"
    "    $quelboBytes = New-Object byte[] ([int]$quelboHeader)\n"
    "    $quelboRead = 0\n"
    "    while ($quelboRead -lt $quelboBytes.Length) {\n"
    "        $quelboCount = $quelboInput.Read($quelboBytes, $quelboRead, $quelboBytes.Length - "
    "$quelboRead)\n"
    "        if ($quelboCount -le 0) { break }\n"
    "        $quelboRead += $quelboCount\n"
    "    }\n"
    "    $quelboScript = $quelboUtf8.GetString($quelboBytes, 0, $quelboRead)\n"
    "    $global:quelboStatus = $true\n"
    "    $quelboExit = 0\n"
    "    try {\n"
    "        & ([scriptblock]::Create($quelboScript + \"`n`$global:quelboStatus = `$?\")) | "
    "Out-Default\n"
    "        if (-not $global:quelboStatus) { $quelboExit = 1 }\n"
    "    } catch {\n"
    "        $host.UI.WriteErrorLine(($_ | Out-String).TrimEnd())\n"
    "        $quelboExit = 1\n"
    "    }\n"
    "    $host.UI.WriteErrorLine($quelboEnd)\n"
    "    \"$quelboEnd $quelboExit\" | Out-Default\n"
    "}";

// A mark no script prints: a fresh random number per process.
std::string freshEndMark() {
    std::random_device random;
    std::string mark = "<<quelbo-answer-end:";
    for (int i = 0; i < 4; ++i) {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
        mark += digits;
    }
    return mark + ">>";
}

// The answer up to the mark, and the rest of the mark's line.
std::pair<std::string, std::string> splitAtMark(const std::string& text, const std::string& mark) {
    const std::size_t at = text.find(mark);
    if (at == std::string::npos) {
        return {text, {}};
    }
    const std::size_t lineEnd = text.find('\n', at);
    return {text.substr(0, at), text.substr(at + mark.size(), lineEnd == std::string::npos
                                                                  ? std::string::npos
                                                                  : lineEnd - at - mark.size())};
}

} // namespace

std::string powerShellLoopScript(std::string_view endMark) {
    std::string script(kLoopTemplate);
    const std::string_view placeholder = "[[endMark]]";
    script.replace(script.find(placeholder), placeholder.size(), endMark);
    return script;
}

std::string powerShellFrame(std::string_view script) {
    return std::to_string(script.size()) + "\n" + std::string(script);
}

// Hands the turn on when the run that holds it ends. Outside an anonymous namespace: the
// coroutine frame holds it.
struct EndOfTurn {
    std::shared_ptr<PowerShellRunner::Turns> turns;
    ~EndOfTurn() { turns->end(); }
};

struct PowerShellRunner::Turn {
    Turns* turns;

    bool await_ready() const noexcept {
        if (turns->busy) {
            return false;
        }
        turns->busy = true;
        return true;
    }
    void await_suspend(std::coroutine_handle<> waiting) const { turns->waiting.push_back(waiting); }
    // A resumed waiter holds the turn that end() handed on.
    void await_resume() const noexcept {}
};

PowerShellRunner::~PowerShellRunner() = default;

void PowerShellRunner::Turns::end() {
    if (waiting.empty()) {
        busy = false;
        return;
    }
    const std::coroutine_handle<> next = waiting.front();
    waiting.pop_front();
    next.resume();
}

QCoro::Task<RunResult> PowerShellRunner::run(std::string script) {
    const std::shared_ptr<Turns> turns = turns_;
    co_await Turn{turns.get()};
    // The turn passes on however this run ends, a failure to start included.
    const EndOfTurn endOfTurn{turns};

    if (!session_) {
        endMark_ = freshEndMark();
        QStringList arguments;
        arguments << QStringLiteral("-Command")
                  << QString::fromStdString(powerShellLoopScript(endMark_));
        ++starts_;
        session_ = co_await processes_.startSession(QStringLiteral("powershell"), arguments);
    }
    const SessionReply reply =
        co_await session_->exchange(powerShellFrame(script), endMark_, kPowerShellTimeLimit);
    if (reply.ended) {
        // Stopped at the time limit, or gone: the next script gets a fresh process.
        session_.reset();
        co_return decodedRun(reply.exitCode, reply.standardOutput, reply.standardError,
                             reply.timedOut);
    }
    const auto [output, exitText] = splitAtMark(reply.standardOutput, endMark_);
    co_return decodedRun(std::atoi(std::string(trimWhitespace(exitText)).c_str()), output,
                         splitAtMark(reply.standardError, endMark_).first, false);
}

std::optional<Json> readPrintedJson(std::string_view output, Trim trim) {
    if (trim == Trim::Yes) {
        output = output.substr(std::min(output.size(), output.find_first_not_of(" \t\r\n\v\f")));
    }
    std::size_t line = 0;
    while (line < output.size()) {
        const std::size_t lineEnd = std::min(output.find('\n', line), output.size());
        if (std::all_of(output.begin() + static_cast<std::ptrdiff_t>(line),
                        output.begin() + static_cast<std::ptrdiff_t>(lineEnd), isLineBlank)) {
            if (trim == Trim::No) {
                return std::nullopt;
            }
            line = lineEnd + 1;
            continue;
        }
        // ConvertTo-Json writes a document from the first column and indents what is inside it,
        // so an object within a broken document is never taken for the document.
        if (output[line] != '[' && output[line] != '{') {
            line = lineEnd + 1;
            continue;
        }
        const std::size_t end = valueEnd(output, line);
        if (end == std::string_view::npos) {
            // Brackets that never close leave no line after them to start a document.
            return std::nullopt;
        }
        std::size_t after = end;
        while (after < output.size() && isLineBlank(output[after])) {
            ++after;
        }
        if (after == output.size() || output[after] == '\n') {
            Json parsed = Json::parse(output.substr(line, end - line), nullptr, false);
            if (!parsed.is_discarded()) {
                return parsed;
            }
        }
        // Text that only looks like JSON: the search goes on after the line it closes on.
        const std::size_t closingLineEnd = output.find('\n', end - 1);
        if (closingLineEnd == std::string_view::npos) {
            return std::nullopt;
        }
        line = closingLineEnd + 1;
    }
    return std::nullopt;
}

Json parsePrintedJson(std::string_view output) {
    Json whole = Json::parse(output, nullptr, false);
    if (!whole.is_discarded()) {
        return whole;
    }
    if (std::optional<Json> document = readPrintedJson(output)) {
        return std::move(*document);
    }
    return Json::parse(output);
}

std::vector<Json> decodeRecordList(const RunResult& result, Trim trim, DiagnosticLog* unexpected) {
    if (result.exitCode != 0) {
        return {};
    }
    const std::string_view text = trim == Trim::Yes ? trimWhitespace(result.standardOutput)
                                                    : std::string_view(result.standardOutput);
    std::optional<Json> document = readPrintedJson(text, trim);
    if (!document && (text.starts_with('[') || text.starts_with('{'))) {
        // Output that starts as JSON and is none fails with the parser's reason.
        document = Json::parse(text);
    }
    // A document starts with "[" or "{": an array, or the bare object of a single record.
    if (document && document->is_array()) {
        return std::vector<Json>(document->begin(), document->end());
    }
    if (document) {
        return {std::move(*document)};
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
    Json parsed = parsePrintedJson(trimWhitespace(result.standardOutput));
    if (!parsed.is_object()) {
        throw std::runtime_error("expected a JSON object, got " + std::string(parsed.type_name()));
    }
    return parsed;
}

bool decodeFlag(const RunResult& result) {
    if (result.exitCode != 0) {
        return false;
    }
    const std::string_view output = result.standardOutput;
    for (std::size_t line = 0; line <= output.size();) {
        const std::size_t lineEnd = std::min(output.find('\n', line), output.size());
        if (trimWhitespace(output.substr(line, lineEnd - line)) == "1") {
            return true;
        }
        line = lineEnd + 1;
    }
    return false;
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
