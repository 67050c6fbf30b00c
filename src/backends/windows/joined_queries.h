#pragma once

#include "backends/windows/keyed_run.h"
#include "backends/windows/powershell_runner.h"
#include "backends/windows/windows_probe.h"
#include "model/categories.h"

#include <QCoroTask>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo {

// The machine-wide queries of a detection (processor, board, memory, disks, the monitors' WMI
// classes and EDID blocks, the firmware settings), asked in one PowerShell run instead of one
// run each: every run costs Windows half a second or more to start, and these queries do not
// depend on one another or on the PnP inventory.
//
// The joined script holds each query's own script unchanged and runs them one after another.
// As each query ends, it prints one line: the query's name and the text that query prints when
// it runs on its own, so each probe decodes exactly what it always decoded. A query that wrote
// an error or threw prints no text, and is run on its own as before; so is every query when the
// joined run fails as a whole. What a query's answer means, including a failure, is therefore
// the same as with one run per query. Lines of other text between them (a warning the console
// host writes) are read past. A run stopped at its time limit keeps the answers printed until
// then; the query it was still running is not run again but ends as a run of its own stopped at
// the limit would, and the queries it had not reached run on their own.

enum class MachineQuery {
    Bios,
    Processors,
    BaseBoard,
    ComputerSystem,
    OperatingSystem,
    MemoryModules,
    PhysicalDisks,
    NetworkAddresses,
    MonitorIdentity,
    MonitorConnections,
    MonitorSourceModes,
    EdidRecords,
    SecureBoot,
    Csm,
    Ahci,
};

// The query's member in the joined run's answer ("Processors", "EdidRecords", ...).
std::string_view machineQueryName(MachineQuery query);

// The script the query runs on its own.
std::string machineQueryScript(MachineQuery query);

// The machine-wide queries the categories' probes ask on the detection's pass (the overview's
// or the detailed one), in the order of MachineQuery, each once.
std::vector<MachineQuery> planJoinedQueries(const std::vector<InfoCategory>& categories,
                                            bool overview);

// The joined script over the queries, in the order given. Each query's script goes in verbatim
// as a single-quoted here-string; throws std::logic_error for a script that would end it.
std::string joinedQueriesScript(const std::vector<MachineQuery>& queries);

// The joined run of one detection, held by its probe.
class JoinedQueries {
public:
    // Starts the run when the queries are two or more; a single query is run by its probe.
    JoinedQueries(PowerShellRunner& powerShell, DiagnosticLog& diagnostics,
                  const std::vector<MachineQuery>& queries);
    ~JoinedQueries();
    JoinedQueries(const JoinedQueries&) = delete;
    JoinedQueries& operator=(const JoinedQueries&) = delete;

    // Null when no joined run was started.
    std::shared_ptr<KeyedRun> run;

private:
    std::vector<QCoro::Task<void>> runs_;
};

// Starts the joined run of the queries the categories ask and hands it to the probe. Call once
// per detection, after the inventory.
void startJoinedQueries(WindowsProbe& probe, const std::vector<InfoCategory>& categories);

// The query's run as a run of its own delivers it: from the joined run when that answered the
// query (exit code 0, the printed text, no error text), as stoppedAtTimeLimit when the joined
// run was stopped at its time limit during the query, else from a run of its own, whose failure
// to start is passed on as there.
QCoro::Task<RunResult> runMachineQuery(WindowsProbe& probe, MachineQuery query);

// The reader of the joined run: the answer lines among whatever else it printed. A run stopped
// at its time limit answers what it printed and names the query it was still running; one that
// ended with another non-zero exit code, or printed no answer line, fails as a whole.
KeyedAnswers readJoinedAnswers(const RunResult& result, const std::vector<std::string>& asked);

} // namespace quelbo
