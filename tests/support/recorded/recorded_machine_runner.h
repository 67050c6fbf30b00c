#pragma once

// A process runner that plays a recorded machine of samples/ inside the process: each
// PowerShell script is recognised by the stand-in powershell's own table and answered with the
// recorded output, as the stand-in prints it, without starting anything. It counts the runs, and
// it can hold them back and answer them in rounds, which shows how many runs a detection starts
// one after another, or let each last its time on a clock. It plays the stand-in's faults too: a
// hung query holds its run, and a run that outlives its time limit is delivered as the process
// runner delivers a killed process, with what was printed before the hang.

#include "platform/clock.h"
#include "platform/process_runner.h"
#include "recorded_machine.h"

#include <QCoroTask>

#include <coroutine>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quelbo::test {

class RecordedMachineRunner final : public ProcessRunner {
public:
    // How the runs are answered.
    enum class Pace {
        // Before run() returns: the program's own work alone, as if PowerShell took no time.
        AtOnce,
        // Only when answerRound() is called; see there.
        Rounds,
    };

    // Reads the machine's answer list and every answer into memory. Throws when the folder is
    // not a recorded machine.
    explicit RecordedMachineRunner(const std::filesystem::path& machineFolder,
                                   Pace pace = Pace::AtOnce, standin::Faults faults = {});

    // Each run lasts `runTime` on the clock, plus the pause of a hung query, and ends at its
    // time limit at the latest; starting a kept process lasts `startTime` (a run of its own
    // pays that too).
    RecordedMachineRunner(const std::filesystem::path& machineFolder, Clock& clock,
                          std::chrono::milliseconds runTime, standin::Faults faults = {},
                          std::chrono::milliseconds startTime = std::chrono::milliseconds(0));
    ~RecordedMachineRunner() override;

    // A script the stand-in would not recognise, or whose answer the machine lacks, gets exit
    // code 1 and the reason on standard error, as the stand-in gives it.
    QCoro::Task<ProcessResult> run(QString program, QStringList arguments,
                                   std::chrono::milliseconds timeLimit) override;
    // A kept process whose scripts are played as runs (SessionOverRuns), each one a run.
    QCoro::Task<std::unique_ptr<ProcessSession>> startSession(QString program,
                                                              QStringList arguments) override;
    // How many kept processes were started.
    int starts() const { return starts_; }

    struct Run {
        // The query kind of the stand-in's table, or "unrecognised".
        std::string kind;
        std::string instanceId;
        // A batch's instance IDs; a joined run's query kinds.
        std::vector<std::string> instanceIds;
        // The round that answered it (1 for the first); 0 when answered at once.
        int round = 0;
    };
    // Every run so far, in starting order.
    const std::vector<Run>& runs() const { return runs_; }
    void clearRuns();

    // Rounds: answers every run started and not yet answered, all together, as the next round.
    // Runs that their callers start on receiving these answers wait for the round after. So the
    // number of rounds a detection needs is the longest chain of runs it awaits one after
    // another. Returns false when no run was waiting.
    bool answerRound();
    int rounds() const { return rounds_; }

    // A run held back for its round.
    struct Held;

private:
    // The run's answer and how long it lasts, both as far as its time limit lets it.
    struct Played {
        ProcessResult result;
        std::chrono::milliseconds lasts{0};
    };
    Played play(const std::string& script, Run& run, std::chrono::milliseconds timeLimit) const;

    Pace pace_;
    Clock* clock_ = nullptr;
    std::chrono::milliseconds runTime_{0};
    std::chrono::milliseconds startTime_{0};
    int starts_ = 0;
    // Within a kept process a run costs no start of its own.
    int sessionRuns_ = 0;
    standin::Faults faults_;
    std::unique_ptr<standin::RecordedMachine> machine_;
    // The recorded answers, in the order of the machine's answer list.
    std::vector<standin::RecordedText> recorded_;
    std::vector<Run> runs_;
    std::vector<Held*> held_;
    int rounds_ = 0;
};

// The recorded machines, by folder name, in the samples/ folder of the source tree.
std::filesystem::path samplesFolder();
std::vector<std::string> recordedMachineNames();

} // namespace quelbo::test
