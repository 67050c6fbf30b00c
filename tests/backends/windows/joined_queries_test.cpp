#include "backends/windows/joined_queries.h"

#include "platform/cpuid.h"
#include "backends/windows/firmware_probes.h"
#include "backends/windows/platform_probes.h"
#include "support/powershell_device_output.h"
#include "support/probe_machine.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

// The joined run's answer: the members of the queries that printed without an error, except
// those left out.
std::string joinedAnswer(const std::vector<std::string>& leftOut = {}) {
    std::vector<std::pair<std::string, std::string>> members;
    for (const Query& query : queries()) {
        if (query.alone.exitCode == 0 &&
            std::find(leftOut.begin(), leftOut.end(), query.member) == leftOut.end()) {
            members.emplace_back(query.member, query.alone.standardOutput);
        }
    }
    return test::joinedOutput(members);
}

struct Outcome {
    Json values = Json::object();
    std::string diagnostics;
    // The members of the queries that ran on their own, in order.
    std::vector<std::string> alone;
};

// The categories' values on the overview pass, one probe after another, with the joined run
// answering as given (no joined run at all when `joined` is unset).
Outcome detect(const std::function<void(test::ScriptedProcessRunner&)>& joined) {
    test::ProbeMachine machine(true);
    if (joined) {
        joined(machine.processes);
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
        if (call.script().find("$joinedAnswers") != std::string::npos) {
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

// Whatever the joined run does, every category comes out as when each query runs on its own,
// with the same diagnostic lines: a query the run left out, or every query of a run that failed
// as a whole (one line more, first), runs on its own.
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
         [](auto& processes) { processes.answerOutput("$joinedAnswers", joinedAnswer()); },
         {"AHCI"},
         false},
        {"leaves out two more",
         [](auto& processes) {
             processes.answerOutput("$joinedAnswers",
                                    joinedAnswer({"Processors", "OperatingSystem"}));
         },
         {"Processors", "OperatingSystem", "AHCI"},
         false},
        {"holds a member that is no text",
         [](auto& processes) {
             std::string answer = joinedAnswer({"BIOS"});
             answer.insert(3, "    \"BIOS\":  {\r\n\r\n             },\r\n");
             processes.answerOutput("$joinedAnswers", answer);
         },
         {"BIOS", "AHCI"},
         false},
        {"exits non-zero",
         [](auto& processes) {
             processes.answer("$joinedAnswers", failedRun("Get-CimInstance : 拒绝访问。\r\n"));
         },
         everyQuery, true},
        {"prints a warning before its JSON",
         [](auto& processes) {
             processes.answerOutput("$joinedAnswers",
                                    "WARNING: 此 cmdlet 已过时。\r\n" + joinedAnswer());
         },
         everyQuery, true},
        {"prints one query's object unkeyed",
         [](auto& processes) {
             processes.answerOutput("$joinedAnswers", queries().front().alone.standardOutput);
         },
         everyQuery, false},
        {"cannot start", [](auto& processes) { processes.failToStart("$joinedAnswers"); },
         everyQuery, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = detect(c.joined);
        EXPECT_EQ(outcome.values, separate.values);
        EXPECT_THAT(outcome.alone, ElementsAreArray(c.alone));
        if (c.failsAsAWhole) {
            const std::string first = outcome.diagnostics.substr(0, outcome.diagnostics.find('\n'));
            EXPECT_THAT(first,
                        StartsWith("Joined machine-wide queries failed, running each query on "
                                   "its own: "));
            EXPECT_EQ(outcome.diagnostics.substr(first.size() + 1), separate.diagnostics);
        } else {
            EXPECT_EQ(outcome.diagnostics, separate.diagnostics);
        }
    }
}

// Each query the categories ask goes into the joined run once, in a fixed order; a single query
// needs no joined run and runs on its own.
TEST(JoinedQueries, PlansEachQueryOnceAndJoinsNoSingleQuery) {
    using Q = MachineQuery;
    EXPECT_THAT(planJoinedQueries(overviewCategories()),
                ElementsAre(Q::Processors, Q::BaseBoard, Q::ComputerSystem, Q::OperatingSystem,
                            Q::MemoryModules, Q::PhysicalDisks, Q::SecureBoot, Q::Csm, Q::Ahci));
    EXPECT_THAT(planJoinedQueries({T::Monitor, T::Motherboard, T::BIOS, T::Monitor}),
                ElementsAre(Q::Bios, Q::BaseBoard, Q::ComputerSystem, Q::MonitorIdentity,
                            Q::MonitorConnections, Q::MonitorSourceModes, Q::EdidRecords));
    EXPECT_THAT(planJoinedQueries({T::GPU, T::Network, T::HPET, T::System}), IsEmpty());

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
