#include "backends/windows/joined_queries.h"

#include "backends/windows/device_class_probes.h"
#include "backends/windows/firmware_probes.h"
#include "backends/windows/monitor_probes.h"
#include "backends/windows/platform_probes.h"

#include "model/text.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

namespace quelbo {

namespace {

using T = InfoCategory;

constexpr MachineQuery kAllQueries[] = {
    MachineQuery::Bios,
    MachineQuery::Processors,
    MachineQuery::BaseBoard,
    MachineQuery::ComputerSystem,
    MachineQuery::OperatingSystem,
    MachineQuery::MemoryModules,
    MachineQuery::PhysicalDisks,
    MachineQuery::NetworkAddresses,
    MachineQuery::MonitorIdentity,
    MachineQuery::MonitorConnections,
    MachineQuery::MonitorSourceModes,
    MachineQuery::EdidRecords,
    MachineQuery::SecureBoot,
    MachineQuery::Csm,
    MachineQuery::Ahci,
};

// The queries each category's probe runs on the pass.
std::vector<MachineQuery> queriesOf(T category, bool overview) {
    switch (category) {
    case T::BIOS:
        return {MachineQuery::Bios};
    case T::CPU:
        return {MachineQuery::Processors};
    case T::Motherboard:
        return {MachineQuery::BaseBoard, MachineQuery::ComputerSystem};
    case T::OperatingSystem:
        return {MachineQuery::OperatingSystem};
    case T::Memory:
        return {MachineQuery::MemoryModules};
    case T::Disk:
        return {MachineQuery::PhysicalDisks};
    case T::Network:
        if (overview) {
            return {};
        }
        return {MachineQuery::NetworkAddresses};
    case T::Monitor:
        return {MachineQuery::MonitorIdentity, MachineQuery::MonitorConnections,
                MachineQuery::MonitorSourceModes, MachineQuery::EdidRecords};
    case T::SecureBoot:
        return {MachineQuery::SecureBoot};
    case T::CSM:
        return {MachineQuery::Csm};
    case T::AHCI:
        return {MachineQuery::Ahci};
    default:
        return {};
    }
}

constexpr const char* kJoinedRunFailed =
    "Joined machine-wide queries failed, running each query on its own: ";
constexpr const char* kJoinedRunStopped =
    "Joined machine-wide queries stopped at the time limit while this query ran; it ends as a "
    "run stopped at the limit, and the queries after it run on their own: ";

// Runs each query's script in a scope of its own and keeps what it printed: the output objects
// (ConvertTo-Json's text) and, through 6>&1, what Write-Host printed, each followed by a line
// break as the console writes them. A query that wrote an error record, or threw, prints no
// text (null): run on its own it may have ended with a non-zero exit code, so its probe runs it
// again alone rather than guess.
//
// Each query's answer is printed as soon as it ends, as one line of compressed JSON: a run
// stopped at its time limit still holds the answers of the queries before the one that hung,
// and whatever the console host writes on standard output between them (warnings, which are
// not redirected, verbose text) stays on lines of its own, outside every answer.
constexpr std::string_view kJoinedTail =
    "foreach ($joinedName in $joinedQueries.Keys) {\n"
    "    $joinedPrinted = $null\n"
    "    try {\n"
    "        $joinedOutput = @(& ([scriptblock]::Create($joinedQueries[$joinedName])) 2>&1 "
    "6>&1)\n"
    "        $joinedErrors = @($joinedOutput | Where-Object { $_ -is "
    "[System.Management.Automation.ErrorRecord] })\n"
    "        if ($joinedErrors.Count -eq 0) {\n"
    "            $joinedPrinted = -join @($joinedOutput | ForEach-Object { \"$_`r`n\" })\n"
    "        }\n"
    "    } catch {\n"
    "    }\n"
    "    [PSCustomObject]@{ JoinedQuery = $joinedName; Printed = $joinedPrinted } | "
    "ConvertTo-Json -Compress\n"
    "}";

} // namespace

std::string_view machineQueryName(MachineQuery query) {
    switch (query) {
    case MachineQuery::Bios:
        return "BIOS";
    case MachineQuery::Processors:
        return "Processors";
    case MachineQuery::BaseBoard:
        return "BaseBoard";
    case MachineQuery::ComputerSystem:
        return "ComputerSystem";
    case MachineQuery::OperatingSystem:
        return "OperatingSystem";
    case MachineQuery::MemoryModules:
        return "MemoryModules";
    case MachineQuery::PhysicalDisks:
        return "PhysicalDisks";
    case MachineQuery::NetworkAddresses:
        return "NetworkAddresses";
    case MachineQuery::MonitorIdentity:
        return "MonitorIdentity";
    case MachineQuery::MonitorConnections:
        return "MonitorConnections";
    case MachineQuery::MonitorSourceModes:
        return "MonitorSourceModes";
    case MachineQuery::EdidRecords:
        return "EdidRecords";
    case MachineQuery::SecureBoot:
        return "SecureBoot";
    case MachineQuery::Csm:
        return "CSM";
    case MachineQuery::Ahci:
        return "AHCI";
    }
    throw std::logic_error("no such machine-wide query");
}

std::string machineQueryScript(MachineQuery query) {
    switch (query) {
    case MachineQuery::Bios:
        return std::string(biosScript());
    case MachineQuery::Processors:
        return std::string(processorScript());
    case MachineQuery::BaseBoard:
        return std::string(baseBoardScript());
    case MachineQuery::ComputerSystem:
        return std::string(computerSystemScript());
    case MachineQuery::OperatingSystem:
        return std::string(operatingSystemScript());
    case MachineQuery::MemoryModules:
        return std::string(memoryScript());
    case MachineQuery::PhysicalDisks:
        return std::string(diskScript());
    case MachineQuery::NetworkAddresses:
        return std::string(networkAddressesScript());
    case MachineQuery::MonitorIdentity:
        return monitorIdentityScript();
    case MachineQuery::MonitorConnections:
        return monitorConnectionsScript();
    case MachineQuery::MonitorSourceModes:
        return monitorSourceModesScript();
    case MachineQuery::EdidRecords:
        return edidRecordsScript();
    case MachineQuery::SecureBoot:
        return std::string(secureBootScript());
    case MachineQuery::Csm:
        return std::string(csmScript());
    case MachineQuery::Ahci:
        return std::string(ahciScript());
    }
    throw std::logic_error("no such machine-wide query");
}

std::vector<MachineQuery> planJoinedQueries(const std::vector<InfoCategory>& categories,
                                            bool overview) {
    std::vector<MachineQuery> wanted;
    for (const T category : categories) {
        for (const MachineQuery query : queriesOf(category, overview)) {
            wanted.push_back(query);
        }
    }
    std::vector<MachineQuery> plan;
    for (const MachineQuery query : kAllQueries) {
        if (std::find(wanted.begin(), wanted.end(), query) != wanted.end()) {
            plan.push_back(query);
        }
    }
    return plan;
}

std::string joinedQueriesScript(const std::vector<MachineQuery>& queries) {
    std::string script = "$joinedQueries = [ordered]@{}\n";
    for (const MachineQuery query : queries) {
        const std::string text = machineQueryScript(query);
        // A single-quoted here-string ends at the first line starting with '@.
        if (text.starts_with("'@") || text.find("\n'@") != std::string::npos) {
            throw std::logic_error("the script of " + std::string(machineQueryName(query)) +
                                   " would end its here-string");
        }
        script += "$joinedQueries['" + std::string(machineQueryName(query)) + "'] = @'\n" + text +
                  "\n'@\n";
    }
    return script + std::string(kJoinedTail);
}

JoinedQueries::JoinedQueries(PowerShellRunner& powerShell, DiagnosticLog& diagnostics,
                             const std::vector<MachineQuery>& queries) {
    if (queries.size() < 2) {
        return;
    }
    std::vector<std::string> names;
    for (const MachineQuery query : queries) {
        names.emplace_back(machineQueryName(query));
    }
    run = startKeyedRun(runs_, powerShell, diagnostics, names, joinedQueriesScript(queries),
                        readJoinedAnswers, {kJoinedRunFailed, kJoinedRunStopped});
}

JoinedQueries::~JoinedQueries() = default;

void startJoinedQueries(WindowsProbe& probe, const std::vector<InfoCategory>& categories) {
    probe.joinedQueries = std::make_shared<JoinedQueries>(
        probe.powerShell(), probe.diagnostics(), planJoinedQueries(categories, probe.overview()));
}

QCoro::Task<RunResult> runMachineQuery(WindowsProbe& probe, MachineQuery query) {
    // Into locals first: GCC 12 miscompiles a conditional's temporary inside a co_await.
    std::shared_ptr<KeyedRun> joined;
    if (probe.joinedQueries) {
        joined = probe.joinedQueries->run;
    }
    const KeyedReply reply =
        co_await keyedReply(std::move(joined), std::string(machineQueryName(query)));
    if (reply.answer && reply.answer->is_string()) {
        RunResult answered;
        answered.standardOutput = reply.answer->get<std::string>();
        co_return answered;
    }
    if (reply.outOfTime) {
        // Run again, it would hang as long once more: it ends as its own run would have.
        co_return stoppedAtTimeLimit(RunResult{});
    }
    co_return co_await probe.powerShell().run(machineQueryScript(query));
}

KeyedAnswers readJoinedAnswers(const RunResult& result, const std::vector<std::string>& asked) {
    // The asked names and those whose query has ended, in upper case.
    std::set<std::string> names;
    for (const std::string& name : asked) {
        names.insert(asciiUpper(name));
    }
    std::set<std::string> ended;
    KeyedAnswers answers;
    const std::string_view output = result.standardOutput;
    for (std::size_t line = 0; line < output.size();) {
        const std::size_t lineEnd = std::min(output.find('\n', line), output.size());
        const std::string_view text = trimWhitespace(output.substr(line, lineEnd - line));
        line = lineEnd + 1;
        if (!text.starts_with('{')) {
            continue;
        }
        const Json record = Json::parse(text, nullptr, false);
        if (!record.is_object()) {
            continue;
        }
        const auto name = record.find("JoinedQuery");
        const auto printed = record.find("Printed");
        if (name == record.end() || !name->is_string() || printed == record.end()) {
            continue;
        }
        std::string key = asciiUpper(name->get<std::string>());
        // Of a query named twice, the first line counts.
        if (!names.contains(key) || !ended.insert(key).second) {
            continue;
        }
        if (printed->is_string()) {
            answers.entries.emplace(std::move(key), *printed);
        }
    }
    if (result.timedOut) {
        // The queries run in the order asked: the first without a line was running.
        for (const std::string& name : asked) {
            if (!ended.contains(asciiUpper(name))) {
                answers.outOfTime = name;
                break;
            }
        }
        return answers;
    }
    if (result.exitCode != 0) {
        throw std::runtime_error("exit code " + std::to_string(result.exitCode) + ": " +
                                 std::string(trimWhitespace(result.standardError)));
    }
    if (ended.empty()) {
        throw std::runtime_error("no query's answer among the lines it printed");
    }
    return answers;
}

} // namespace quelbo
