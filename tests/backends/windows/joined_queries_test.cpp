#include "backends/windows/joined_queries.h"

#include "backends/windows/firmware_probes.h"
#include "backends/windows/platform_probes.h"
#include "platform/cpuid.h"
#include "support/powershell_device_output.h"
#include "support/probe_machine.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quelbo {
namespace {

using test::failedRun;
using test::printedRun;
using T = InfoCategory;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A desktop's machine-wide queries as each prints alone (as Windows PowerShell 5.1 prints them:
// bare objects for single instances, padded texts), each with the query's member name and a
// needle only its own script holds. AHCI's registry read fails, as where the storahci key is
// missing, so a joined run leaves it out.
struct Query {
    const char* member;
    const char* needle;
    ProcessResult alone;
};

const std::vector<Query>& queries() {
    static const std::vector<Query> all = {
        {"BIOS", "Win32_BIOS",
         printedRun("{\r\n    \"Name\":  \"1.0\",\r\n    \"Version\":  \"ALASKA - 1072009\",\r\n"
                    "    \"Manufacturer\":  \"American Megatrends Inc.\"\r\n}\r\n")},
        {"Processors", "Win32_Processor",
         printedRun(
             "{\r\n    \"Manufacturer\":  \"GenuineIntel\",\r\n"
             "    \"Name\":  \"13th Gen Intel(R) Core(TM) i7-13700K\",\r\n"
             "    \"NumberOfCores\":  16,\r\n    \"NumberOfLogicalProcessors\":  24\r\n}\r\n")},
        {"BaseBoard", "Win32_BaseBoard",
         printedRun("{\r\n    \"Manufacturer\":  \"ASUSTeK COMPUTER INC.\",\r\n"
                    "    \"Product\":  \"TUF GAMING Z790-PLUS D4\"\r\n}\r\n")},
        {"ComputerSystem", "Win32_ComputerSystem",
         printedRun("{\r\n    \"Manufacturer\":  \"ASUS\",\r\n"
                    "    \"Model\":  \"System Product Name\",\r\n"
                    "    \"Name\":  \"DESKTOP-7Q2M1K9\",\r\n    \"PCSystemType\":  1\r\n}\r\n")},
        {"OperatingSystem", "Win32_OperatingSystem",
         printedRun(
             "{\r\n    \"Caption\":  \"Microsoft Windows 11 专业版\",\r\n"
             "    \"OSArchitecture\":  \"64 位\",\r\n    \"BuildNumber\":  \"22631\"\r\n}\r\n")},
        {"MemoryModules", "Win32_PhysicalMemory",
         printedRun("[\r\n    {\r\n        \"BankLabel\":  \"BANK 0\",\r\n"
                    "        \"Capacity\":  17179869184,\r\n"
                    "        \"PartNumber\":  \"CMK32GX4M2E3200C16  \"\r\n    },\r\n"
                    "    {\r\n        \"BankLabel\":  \"BANK 1\",\r\n"
                    "        \"Capacity\":  17179869184,\r\n"
                    "        \"PartNumber\":  \"CMK32GX4M2E3200C16  \"\r\n    }\r\n]\r\n")},
        {"PhysicalDisks", "Get-PhysicalDisk",
         printedRun("{\r\n    \"Model\":  \"Samsung SSD 990 PRO 1TB\",\r\n"
                    "    \"BusType\":  \"NVMe\",\r\n    \"Size\":  1000204886016\r\n}\r\n")},
        {"SecureBoot", "SecureBoot\\State", printedRun("1\r\n")},
        {"CSM", "ControlSet001", printedRun("0\r\n")},
        {"AHCI", "storahci",
         failedRun("Get-ItemProperty : 找不到路径“HKLM:\\SYSTEM\\CurrentControlSet\\Services\\"
                   "storahci”，因为该路径不存在。\r\n")},
    };
    return all;
}

const std::vector<T> kCategories = {T::BIOS,   T::CPU,  T::Motherboard, T::OperatingSystem,
                                    T::Memory, T::Disk, T::SecureBoot,  T::CSM,
                                    T::AHCI};

// The joined run's output: a line per query, with the text of those that printed without an
// error, except those named (null, as for a query that wrote an error).
std::string joinedAnswer(const std::vector<std::string>& withError = {}) {
    std::string lines;
    for (const Query& query : queries()) {
        const bool printed =
            query.alone.exitCode == 0 &&
            std::find(withError.begin(), withError.end(), query.member) == withError.end();
        lines += test::joinedLine(query.member,
                                  printed ? std::optional<std::string>(query.alone.standardOutput)
                                          : std::nullopt);
    }
    return lines;
}

struct Outcome {
    Json values = Json::object();
    std::string diagnostics;
    // The members of the queries that ran on their own, in order.
    std::vector<std::string> alone;
};

// The categories' values on the overview pass, one probe after another, with the joined run
// answering as given (no joined run at all when `joined` is unset) and each query alone as in
// queries(), but for the one answering `aloneInstead`.
Outcome detect(const std::function<void(test::ScriptedProcessRunner&)>& joined,
               const std::pair<std::string, ProcessResult>& aloneInstead = {}) {
    test::ProbeMachine machine(true);
    if (joined) {
        joined(machine.processes);
    }
    if (!aloneInstead.first.empty()) {
        machine.processes.answer(aloneInstead.first, aloneInstead.second);
    }
    for (const Query& query : queries()) {
        machine.processes.answer(query.needle, query.alone);
    }
    if (joined) {
        startJoinedQueries(machine.probe, kCategories);
    }
    const std::pair<const char*, std::function<QCoro::Task<Json>(WindowsProbe&)>> probes[] = {
        {"BIOS", queryBios},
        {"CPU", [](WindowsProbe& probe) { return queryProcessors(probe, nativeCpuid()); }},
        {"Motherboard", queryMotherboard},
        {"OperatingSystem", queryOperatingSystem},
        {"Memory", queryMemory},
        {"Disk", queryDisks},
        {"SecureBoot", querySecureBoot},
        {"CSM", queryCsm},
        {"AHCI", queryAhci},
    };
    Outcome outcome;
    for (const auto& [key, query] : probes) {
        outcome.values[key] = test::waitFor(query(machine.probe));
    }
    outcome.diagnostics = machine.diagnostics.text();
    for (const auto& call : machine.processes.calls) {
        if (call.script().find("$joinedPrinted") != std::string::npos) {
            continue;
        }
        for (const Query& query : queries()) {
            if (call.script().find(query.needle) != std::string::npos) {
                outcome.alone.push_back(query.member);
            }
        }
    }
    return outcome;
}

// The line before the rest of the diagnostics, and the rest.
std::pair<std::string, std::string> firstLineAndRest(const std::string& diagnostics) {
    const std::size_t end = diagnostics.find('\n');
    if (end == std::string::npos) {
        return {diagnostics, ""};
    }
    return {diagnostics.substr(0, end), diagnostics.substr(end + 1)};
}

// Whatever the joined run does, every category comes out as when each query runs on its own,
// with the same diagnostic lines: a query the run did not answer, or every query of a run that
// failed as a whole (one line more, first), runs on its own. Text the console host writes
// between the answers costs nothing.
TEST(JoinedQueries, EachQueryReadsWhatItsOwnRunPrints) {
    const Outcome separate = detect(nullptr);
    ASSERT_EQ(separate.alone.size(), queries().size());
    ASSERT_EQ(separate.values["Memory"].size(), 2u);
    ASSERT_EQ(separate.values["Motherboard"].value("Product", ""), "TUF GAMING Z790-PLUS D4");
    ASSERT_EQ(separate.values["AHCI"], false);
    ASSERT_THAT(separate.diagnostics, StartsWith("Get-ItemProperty : "));

    std::vector<std::string> everyQuery;
    for (const Query& query : queries()) {
        everyQuery.push_back(query.member);
    }
    const struct {
        const char* name;
        std::function<void(test::ScriptedProcessRunner&)> joined;
        std::vector<std::string> alone;
        bool failsAsAWhole;
    } cases[] = {
        {"answers what ran without an error",
         [](auto& processes) { processes.answerOutput("$joinedPrinted", joinedAnswer()); },
         {"AHCI"},
         false},
        {"has two more that wrote an error",
         [](auto& processes) {
             processes.answerOutput("$joinedPrinted",
                                    joinedAnswer({"Processors", "OperatingSystem"}));
         },
         {"Processors", "OperatingSystem", "AHCI"},
         false},
        {"prints warnings, verbose text and blank lines between its answers",
         [](auto& processes) {
             std::string answer = joinedAnswer();
             answer.insert(0, "WARNING: 此 cmdlet 已过时。\r\n");
             answer.insert(answer.find("{\"JoinedQuery\":\"MemoryModules\""),
                           "\r\nVERBOSE: Perform operation 'Enumerate CimInstances'.\r\n"
                           "{ stray text in braces }\r\n");
             processes.answerOutput("$joinedPrinted", answer + "警告: 磁盘正忙。\r\n");
         },
         {"AHCI"},
         false},
        {"holds an answer that is no text, and one query twice",
         [](auto& processes) {
             std::string answer = joinedAnswer();
             answer.insert(0, "{\"JoinedQuery\":\"BIOS\",\"Printed\":{}}\r\n");
             answer += test::joinedLine("Processors", "[]\r\n");
             processes.answerOutput("$joinedPrinted", answer);
         },
         {"BIOS", "AHCI"},
         false},
        {"exits non-zero",
         [](auto& processes) {
             processes.answer("$joinedPrinted", failedRun("Get-CimInstance : 拒绝访问。\r\n"));
         },
         everyQuery, true},
        {"prints one query's object and no answer line",
         [](auto& processes) {
             processes.answerOutput("$joinedPrinted", queries().front().alone.standardOutput);
         },
         everyQuery, true},
        {"cannot start", [](auto& processes) { processes.failToStart("$joinedPrinted"); },
         everyQuery, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = detect(c.joined);
        EXPECT_EQ(outcome.values, separate.values);
        EXPECT_THAT(outcome.alone, ElementsAreArray(c.alone));
        if (c.failsAsAWhole) {
            const auto [first, rest] = firstLineAndRest(outcome.diagnostics);
            EXPECT_THAT(first,
                        StartsWith("Joined machine-wide queries failed, running each query on "
                                   "its own: "));
            EXPECT_EQ(rest, separate.diagnostics);
        } else {
            EXPECT_EQ(outcome.diagnostics, separate.diagnostics);
        }
    }
}

// A joined run stopped at its time limit keeps the answers printed until then, cut-off line
// aside. The query it was still running is not run again: its category ends as when that query
// ran alone and was stopped at the limit, with the same lines, after one line that names it; the
// queries it had not reached run on their own.
TEST(JoinedQueries, ARunStoppedAtTheTimeLimitEndsTheQueryItWasRunningAsAStoppedRun) {
    ProcessResult stoppedAlone;
    stoppedAlone.exitCode = -1;
    stoppedAlone.timedOut = true;
    const Outcome hungAlone = detect(nullptr, {"Win32_ComputerSystem", stoppedAlone});
    const Outcome healthy = detect(nullptr);
    ASSERT_NE(hungAlone.values["Motherboard"], healthy.values["Motherboard"]);
    ASSERT_THAT(hungAlone.diagnostics, ::testing::HasSubstr("did not finish within 120 seconds"));

    const Outcome outcome = detect([](auto& processes) {
        const std::string answer = joinedAnswer();
        const std::size_t hung = answer.find("{\"JoinedQuery\":\"ComputerSystem\"");
        ProcessResult stopped;
        stopped.exitCode = -1;
        stopped.timedOut = true;
        // What was printed when the process was killed: the lines before the query that hung,
        // and a warning it wrote.
        stopped.standardOutput = answer.substr(0, hung) + "WARNING: 此 cmdlet 已过时。\r\n";
        processes.answer("$joinedPrinted", stopped);
    });
    EXPECT_EQ(outcome.values, hungAlone.values);
    EXPECT_THAT(outcome.alone, ElementsAre("OperatingSystem", "MemoryModules", "PhysicalDisks",
                                           "SecureBoot", "CSM", "AHCI"));
    const auto [first, rest] = firstLineAndRest(outcome.diagnostics);
    EXPECT_EQ(first, "Joined machine-wide queries stopped at the time limit while this query "
                     "ran; it ends as a run stopped at the limit, and the queries after it run "
                     "on their own: ComputerSystem");
    EXPECT_EQ(rest, hungAlone.diagnostics);

    // Killed while the line of the query was being written: that query was still running.
    const Outcome cutLine = detect([](auto& processes) {
        const std::string answer = joinedAnswer();
        ProcessResult stopped;
        stopped.exitCode = -1;
        stopped.timedOut = true;
        stopped.standardOutput =
            answer.substr(0, answer.find("{\"JoinedQuery\":\"ComputerSystem\"") + 20);
        processes.answer("$joinedPrinted", stopped);
    });
    EXPECT_EQ(cutLine.values, hungAlone.values);
    EXPECT_EQ(cutLine.diagnostics, outcome.diagnostics);
}

// Each query the categories ask goes into the joined run once, in a fixed order; a single query
// needs no joined run and runs on its own.
TEST(JoinedQueries, PlansEachQueryOnceAndJoinsNoSingleQuery) {
    using Q = MachineQuery;
    EXPECT_THAT(planJoinedQueries(overviewCategories(), true),
                ElementsAre(Q::Processors, Q::BaseBoard, Q::ComputerSystem, Q::OperatingSystem,
                            Q::MemoryModules, Q::PhysicalDisks, Q::SecureBoot, Q::Csm, Q::Ahci));
    EXPECT_THAT(planJoinedQueries({T::Monitor, T::Motherboard, T::BIOS, T::Monitor}, false),
                ElementsAre(Q::Bios, Q::BaseBoard, Q::ComputerSystem, Q::MonitorIdentity,
                            Q::MonitorConnections, Q::MonitorSourceModes, Q::EdidRecords));
    EXPECT_THAT(planJoinedQueries({T::GPU, T::Network, T::HPET, T::System}, true), IsEmpty());
    // The adapters' addresses are a detailed pass's question.
    EXPECT_THAT(planJoinedQueries({T::GPU, T::Network, T::Disk}, false),
                ElementsAre(Q::PhysicalDisks, Q::NetworkAddresses));

    test::ProbeMachine machine(true);
    machine.processes.answerOutput("Win32_Processor", queries()[1].alone.standardOutput);
    startJoinedQueries(machine.probe, {T::CPU, T::GPU});
    EXPECT_EQ(machine.probe.joinedQueries->run, nullptr);
    EXPECT_THAT(machine.processes.calls, IsEmpty());
    EXPECT_EQ(test::waitFor(queryProcessors(machine.probe, nativeCpuid())).size(), 1u);
    ASSERT_EQ(machine.processes.calls.size(), 1u);
    EXPECT_EQ(machine.processes.calls[0].script(), processorScript());
}

} // namespace
} // namespace quelbo
