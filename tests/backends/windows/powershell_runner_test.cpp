/*
 * Checks the path a script takes through PowerShellRunner and back, with a scripted process runner
 * standing in for the operating system. The first tests cover the transport: how a script is
 * framed, when the session process is reused or replaced, and how exit codes, output bytes,
 * timeouts and start failures come back as a RunResult or an exception. The later ones feed
 * hand-made RunResults to the decoders, which turn printed text into JSON records or a flag, and
 * check how text is quoted as a PowerShell literal. Canned answers are matched by a piece of the
 * script's text and must be registered before the run that needs them.
 */
#include "backends/windows/powershell_runner.h"

#include "support/recording_diagnostic_log.h"
#include "support/scripted_process_runner.h"
#include "support/session_over_runs.h"
#include "support/wait.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quelbo {
namespace {

// Makes a finished run for the decoder tests. The other fields keep their defaults, so a test that
// needs error text sets standardError on the result afterwards.
RunResult output(std::string text, int exitCode = 0) {
    RunResult result;
    result.exitCode = exitCode;
    result.standardOutput = std::move(text);
    return result;
}

// Every script of a runner goes through one PowerShell process's standard input, framed by its
// length in UTF-8 bytes: a Chinese text and a script far past the command line's 32,767
// characters arrive whole, and the command line holds only the fixed loop.
TEST(PowerShellRunner, SendsEveryScriptThroughOneProcesssStandardInput) {
    test::ScriptedProcessRunner processes;
    // Both scripts below contain this text, so the one canned answer serves all three runs.
    processes.answerOutput("Win32_BIOS", "1\r\n");
    PowerShellRunner runner(processes);
    const std::string chinese = "Get-CimInstance -ClassName Win32_BIOS # 高精度事件计时器 ‘引号’";
    std::string batch = "$instanceIds = @(\n";
    for (int i = 0; i < 600; ++i) {
        batch += "    'ACPI\\PNP0C02\\" + std::to_string(i) + "',\n";
    }
    batch += ")\nWin32_BIOS";
    // The padding alone passes the limit asserted next, however long the generated list above is.
    // It follows the text the canned answer is matched by, so the match does not depend on it.
    batch += std::string(40000, ' ');
    ASSERT_GT(batch.size(), 32767u);
    // The short script runs again after the long one, so the single session counted below also
    // covers reuse after a very large frame.
    for (const std::string& script : {chinese, batch, chinese}) {
        EXPECT_EQ(test::waitFor(runner.run(script)).standardOutput, "1\r\n");
    }
    EXPECT_EQ(processes.sessions, 1);
    EXPECT_EQ(runner.starts(), 1);
    ASSERT_EQ(processes.calls.size(), 3u);
    EXPECT_EQ(processes.calls[0].script(), chinese);
    EXPECT_EQ(processes.calls[1].script(), batch);
    ASSERT_EQ(processes.sessionCalls.size(), 1u);
    const QStringList& arguments = processes.sessionCalls[0].arguments;
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[0], "-Command");
    // The batch is over 40,000 characters, so an argument below this bound cannot be carrying it.
    // The exact length of the loop is left free.
    EXPECT_LT(arguments[1].size(), 2000);
    EXPECT_TRUE(arguments[1].contains("[Console]::OpenStandardInput()"));
    EXPECT_EQ(test::SessionOverRuns::scriptOfFrame(powerShellFrame(chinese)), chinese);
    // size() of a std::string counts bytes, not characters: the eight characters 高精度事件计时器 take 24
    // bytes in UTF-8. A length counted in characters would announce less than is sent, and the
    // reader would cut the script short and take its tail for the next frame.
    EXPECT_TRUE(powerShellFrame(chinese).starts_with(std::to_string(chinese.size()) + "\n"));
}

// A script stopped at its time limit ends its process; the next script gets a fresh one.
TEST(PowerShellRunner, AHungScriptCostsItsProcess) {
    test::ScriptedProcessRunner processes;
    ProcessResult killed;
    killed.timedOut = true;
    killed.exitCode = -1;
    // Output cut off in mid-document. What was printed before the stop is expected back unchanged,
    // next to the timedOut mark.
    killed.standardOutput = "{\r\n";
    processes.answer("Get-PhysicalDisk", killed);
    processes.answerOutput("Win32_BIOS", "1\r\n");
    PowerShellRunner runner(processes);
    // Opens the session, so the hanging script meets a process already in use and not a new one.
    EXPECT_EQ(test::waitFor(runner.run("Win32_BIOS")).exitCode, 0);
    const RunResult hung = test::waitFor(runner.run("Get-PhysicalDisk"));
    EXPECT_TRUE(hung.timedOut);
    EXPECT_EQ(hung.standardOutput, "{\r\n");
    // Still one session: the timeout by itself starts no replacement. The second one is opened by
    // the next run, which is why the count is read both before and after it.
    EXPECT_EQ(processes.sessions, 1);
    EXPECT_EQ(test::waitFor(runner.run("Win32_BIOS")).standardOutput, "1\r\n");
    EXPECT_EQ(processes.sessions, 2);
}

TEST(PowerShellRunner, DeliversTheExitCodeAndDecodesBothStreams) {
    test::ScriptedProcessRunner processes;
    ProcessResult canned;
    canned.exitCode = 3;
    // C3 A9 is é in UTF-8, while FF cannot occur in valid UTF-8. One string thus covers a
    // multi-byte character and a byte that has to become U+FFFD, written EF BF BD in the
    // expectations.
    canned.standardOutput = "caf\xC3\xA9 \xFF\r\n";
    canned.standardError = "warn";
    processes.answer("Get-CimInstance", canned);
    PowerShellRunner runner(processes);

    // The line break and the pipe have to reach the process as written, since the script is
    // compared whole below.
    const std::string script = "Get-CimInstance -ClassName Win32_BIOS |\n  ConvertTo-Json";
    const RunResult result = test::waitFor(runner.run(script));

    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.sessionCalls.at(0).program, "powershell");
    EXPECT_EQ(processes.calls[0].script(), script);
    EXPECT_EQ(processes.timeLimits[0], kPowerShellTimeLimit);
    // A non-zero exit code is handed on in the result and does not throw; judging it is left to
    // the decoders.
    EXPECT_EQ(result.exitCode, 3);
#ifdef _WIN32
    // The same bytes as a Chinese Windows reads them, in the code page 936 of its console.
    EXPECT_EQ(result.standardOutput, "caf\xE8\x8C\x85 \xEF\xBF\xBD\r\n");
#else
    // Read as UTF-8 here, so é keeps its two bytes and only FF is replaced.
    EXPECT_EQ(result.standardOutput, "caf\xC3\xA9 \xEF\xBF\xBD\r\n");
#endif
    EXPECT_EQ(result.standardError, "warn");
}

TEST(PowerShellRunner, AStartFailurePropagatesAndATimeoutIsAFailedRun) {
    test::ScriptedProcessRunner missing;
    missing.failToStart();
    PowerShellRunner failing(missing);
    // A process that cannot be started surfaces as an exception and not as a failed RunResult, so
    // a caller has to handle the two separately.
    EXPECT_THROW(test::waitFor(failing.run("1")), ProcessStartError);

    test::ScriptedProcessRunner slow;
    ProcessResult killed;
    killed.timedOut = true;
    // The process layer reports a timeout together with exit code 0. The runner itself has to make
    // the code non-zero, because the decoders go by it: with 0 the cut-off "[" would be parsed as
    // a complete answer.
    killed.exitCode = 0;
    killed.standardOutput = "[";
    slow.answer("Get-PhysicalDisk", killed);
    PowerShellRunner runner(slow);
    const RunResult result = test::waitFor(runner.run("Get-PhysicalDisk"));
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.timedOut);
    // The explanation goes into standardError, the field decodeSingleRecord appends to its log
    // line for a failed run.
    EXPECT_NE(result.standardError.find("120 seconds"), std::string::npos);
    EXPECT_TRUE(decodeRecordList(result).empty());
}

TEST(PowerShellDecoding, RecordList) {
    const std::string two = "[\r\n    {\r\n        \"Name\":  \"A\"\r\n    },\r\n    {\r\n        "
                            "\"Name\":  \"B\"\r\n    }\r\n]\r\n";
    // An empty array gives an empty list both in compact form and spread over lines, the way
    // Windows PowerShell prints it.
    EXPECT_TRUE(decodeRecordList(output("[]")).empty());
    EXPECT_TRUE(decodeRecordList(output("[\r\n\r\n]\r\n")).empty());

    const auto one =
        decodeRecordList(output("{\r\n    \"Name\":  \"PCI\\\\VEN_8086\\u0026DEV_A370\"\r\n}\r\n"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]["Name"], "PCI\\VEN_8086&DEV_A370");

    const auto both = decodeRecordList(output(two));
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]["Name"], "A");
    EXPECT_EQ(both[1]["Name"], "B");

    // A leading blank line: recognised only by the trimming decoders.
    EXPECT_EQ(decodeRecordList(output("\r\n" + two)).size(), 2u);
    // The same text gave two records on the line before, so trimming is the default and Trim::No
    // has to be asked for.
    EXPECT_TRUE(decodeRecordList(output("\r\n" + two), Trim::No).empty());

    // The exit code is looked at before the text: a well-formed list from a failed run still gives
    // no records.
    EXPECT_TRUE(decodeRecordList(output(two, 1)).empty());
    // Broken JSON at the very start of the output throws, unlike the case after a warning further
    // down, which gives an empty list. Callers have to be ready for both.
    EXPECT_THROW(decodeRecordList(output("[\r\n    {\r\n")), Json::exception);

    // A warning before or after is read past; broken JSON after one is no list.
    EXPECT_EQ(decodeRecordList(output("WARNING: slow\r\n" + two + "WARNING: x\r\n"), Trim::No),
              both);
    EXPECT_TRUE(decodeRecordList(output("WARNING: slow\r\n[\r\n    {\r\n")).empty());
}

// The console host writes warnings and verbose text on standard output as lines of their own,
// before or after the document; only a document that starts and ends a line counts.
TEST(PowerShellDecoding, ReadsTheDocumentPastLinesOfOtherText) {
    // The brackets and braces inside the string value must not be taken for the start or end of a
    // document.
    const std::string one = "{\r\n    \"Name\":  \"A [x] {y}\"\r\n}\r\n";
    const Json a = Json::parse(one);
    const struct {
        const char* what;
        std::string output;
        Trim trim;
        // No value means that no document is found. That is the result for broken text too, so
        // readPrintedJson itself reports failure without throwing in these cases.
        std::optional<Json> expected;
    } cases[] = {
        {"the document alone", one, Trim::No, a},
        {"a warning before", "WARNING: 此 cmdlet 已过时。\r\n" + one, Trim::No, a},
        {"translated warnings before and after", "警告: 1\r\n警告: 2\r\n" + one + "警告: 3\r\n",
         Trim::No, a},
        {"a line in brackets before", "[WARNING] {x}\r\n" + one, Trim::No, a},
        {"a blank line before", "\r\n" + one, Trim::Yes, a},
        {"a blank line before, untrimmed", "\r\n" + one, Trim::No, std::nullopt},
        {"a warning and a blank line, untrimmed", "WARNING: x\r\n\r\n" + one, Trim::No,
         std::nullopt},
        {"surrounded by white space", " \r\n " + one + " \r\n", Trim::Yes, a},
        // Only the document itself starts in the first column: an object inside one is no
        // document even when the document around it is broken.
        {"indented", "WARNING: x\r\n  " + one, Trim::Yes, std::nullopt},
        {"inside a broken document",
         "\xEF\xBF\xBD[\r\n    {\r\n        \"A\":  1\r\n    }\r\n]\r\n", Trim::Yes, std::nullopt},
        {"text after the document on its line", "[1, 2] and more\r\n", Trim::Yes, std::nullopt},
        {"the first of two", "[1]\r\n" + one, Trim::Yes, Json::array({1})},
        {"brackets that never close", "[\r\n" + one, Trim::Yes, std::nullopt},
        {"no document", "WARNING: x\r\n1\r\n", Trim::Yes, std::nullopt},
        {"nothing", "", Trim::Yes, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readPrintedJson(c.output, c.trim), c.expected) << c.what;
    }
    // parsePrintedJson skips warnings in the same way but throws where there is nothing to parse.
    // It also accepts a bare JSON value such as a string, while readPrintedJson above finds no
    // document in a line holding just 1.
    EXPECT_EQ(parsePrintedJson("WARNING: x\r\n" + one), a);
    EXPECT_EQ(parsePrintedJson(" \"text\" "), "text");
    EXPECT_THROW(parsePrintedJson("WARNING: x\r\n"), Json::exception);
}

TEST(PowerShellDecoding, RecordListLogsUnexpectedOutputOnlyWhenAsked) {
    test::RecordingDiagnosticLog diagnostics;
    EXPECT_TRUE(decodeRecordList(output("WARNING: slow\r\n")).empty());
    EXPECT_TRUE(decodeRecordList(output(""), Trim::Yes, &diagnostics).empty());
    EXPECT_TRUE(decodeRecordList(output("WARNING: slow\r\n"), Trim::Yes, &diagnostics).empty());
    // Two lines for three calls: the first call passed no log. Empty output is reported as well,
    // and the line ending of the offending text is trimmed off before it is logged.
    EXPECT_EQ(diagnostics.lines,
              (std::vector<std::string>{"Unexpected output format: ",
                                        "Unexpected output format: WARNING: slow"}));
}

TEST(PowerShellDecoding, SingleRecord) {
    test::RecordingDiagnosticLog diagnostics;
    EXPECT_EQ(decodeSingleRecord(
                  output("{\r\n    \"Caption\":  \"Microsoft Windows 11 专业版\"\r\n}\r\n"), "x",
                  diagnostics)["Caption"],
              "Microsoft Windows 11 专业版");
    // Two kinds of failure: text that is not JSON raises the parser's exception, while an empty
    // array parses but holds no record and raises a runtime_error.
    EXPECT_THROW(decodeSingleRecord(output(""), "x", diagnostics), Json::exception);
    EXPECT_THROW(decodeSingleRecord(output("[]"), "x", diagnostics), std::runtime_error);
    EXPECT_EQ(decodeSingleRecord(output("WARNING: x\r\n{\r\n    \"Caption\":  \"A\"\r\n}\r\n"), "x",
                                 diagnostics)["Caption"],
              "A");
    // Wrong output is thrown and not logged. The log is kept for a failed run, as the next case
    // shows.
    EXPECT_TRUE(diagnostics.lines.empty());

    RunResult failed = output("", 1);
    failed.standardError = "Access denied";
    // A non-zero exit code gives an empty record without throwing. The second argument is the
    // prefix of the log line, and the run's error text follows it directly.
    EXPECT_TRUE(decodeSingleRecord(failed, "Error querying WMI data: ", diagnostics).empty());
    EXPECT_EQ(diagnostics.lines,
              std::vector<std::string>{"Error querying WMI data: Access denied"});
}

TEST(PowerShellDecoding, Flag) {
    struct Case {
        std::string out;
        int exitCode;
        bool expected;
    };
    // True takes a zero exit code and a line that is exactly 1 once trimmed. "11" and "True"
    // therefore fail, and so does the 1 inside "WARNING: 1 disk".
    const Case cases[] = {
        {"1\r\n", 0, true},
        {" 1 ", 0, true},
        {"0\r\n", 0, false},
        {"True", 0, false},
        {"", 0, false},
        {"1\r\n", 1, false},
        {"11", 0, false},
        // Lines the console host writes around the flag.
        {"WARNING: x\r\n1\r\n", 0, true},
        {"1\r\nWARNING: x\r\n", 0, true},
        {"WARNING: 1 disk\r\n0\r\n", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeFlag(output(c.out, c.exitCode)), c.expected)
            << "'" << c.out << "' exit " << c.exitCode;
    }
}

TEST(PowerShellQuoting, DoublesEveryKindOfSingleQuote) {
    struct Case {
        std::string text;
        std::string literal;
    };
    // PowerShell accepts the typographic quotes U+2018 to U+201B as single quotes too, so each
    // must be doubled as itself or it would end the literal early. The last row closes with three
    // quotes: the text's own final quote doubled, then the delimiter. Its Remove-Item thus remains
    // plain text inside the literal.
    const Case cases[] = {
        {R"(PCI\VEN_8086&DEV_A370\3&11583659&0&A3)", R"('PCI\VEN_8086&DEV_A370\3&11583659&0&A3')"},
        {"", "''"},
        {"a'b", "'a''b'"},
        {"a\u2018b", "'a\u2018\u2018b'"},
        {"a\u2019b", "'a\u2019\u2019b'"},
        {"a\u201Ab", "'a\u201A\u201Ab'"},
        {"a\u201Bb", "'a\u201B\u201Bb'"},
        // Double quotes, dollar signs and back-ticks mean nothing inside single quotes.
        {"\u201C$(x)`\"", "'\u201C$(x)`\"'"},
        {"x'; Remove-Item C:\\ -Recurse; '", "'x''; Remove-Item C:\\ -Recurse; '''"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(powerShellLiteral(c.text), c.literal) << c.text;
    }
}

} // namespace
} // namespace quelbo
