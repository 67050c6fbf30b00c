#include "support/recorded/recorded_machine_runner.h"

#include "query_table.h"
#include "recorded_machine.h"
#include "support/console_bytes.h"
#include "support/session_over_runs.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace quelbo::test {

// A run waiting for its round: the suspended run() it resumes.
struct RecordedMachineRunner::Held {
    std::coroutine_handle<> handle;
};

// Suspends a run into its Held slot. The awaiter only points at the slot, since the compiler
// may copy an awaiter. Outside an anonymous namespace: a coroutine frame holds it, and a unity
// build warns about a frame member of internal linkage.
struct HoldUntilRound {
    RecordedMachineRunner::Held* slot;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) const noexcept { slot->handle = waiting; }
    void await_resume() const noexcept {}
};

RecordedMachineRunner::RecordedMachineRunner(const std::filesystem::path& machineFolder, Pace pace,
                                             standin::Faults faults)
    : pace_(pace), faults_(std::move(faults)),
      machine_(std::make_unique<standin::RecordedMachine>(machineFolder)) {
    for (const standin::RecordedAnswer& recorded : machine_->answers()) {
        recorded_.push_back({machine_->read(recorded.standardOutputFile),
                             machine_->read(recorded.standardErrorFile)});
    }
}

RecordedMachineRunner::RecordedMachineRunner(const std::filesystem::path& machineFolder,
                                             Clock& clock, std::chrono::milliseconds runTime,
                                             standin::Faults faults,
                                             std::chrono::milliseconds startTime)
    : RecordedMachineRunner(machineFolder, Pace::AtOnce, std::move(faults)) {
    clock_ = &clock;
    runTime_ = runTime;
    startTime_ = startTime;
}

RecordedMachineRunner::~RecordedMachineRunner() = default;

void RecordedMachineRunner::clearRuns() {
    runs_.clear();
    rounds_ = 0;
}

// The answer is written in UTF-8, as recorded, and reaches the program as PowerShell's bytes
// would: in the console's code page on Windows, where a Chinese text decoded from UTF-8 bytes
// would both garble and break the JSON of a joined or batched answer around it.
RecordedMachineRunner::Played
RecordedMachineRunner::play(const std::string& script, Run& run,
                            std::chrono::milliseconds timeLimit) const {
    Played played;
    played.lasts = runTime_;
    ProcessResult& result = played.result;
    const standin::Recognition recognition = standin::recogniseScript(script);
    if (!recognition.query) {
        run.kind = "unrecognised";
        result = {
            1, {}, asConsoleBytes("unrecognised script (" + recognition.problem + ")\n"), false};
        return played;
    }
    const standin::RecognisedQuery& query = *recognition.query;
    run.kind = std::string(query.kind->name);
    run.instanceId = query.instanceId;
    run.instanceIds = query.instanceIds;
    for (const standin::JoinedPart& part : query.parts) {
        run.instanceIds.emplace_back(part.kind->name);
    }
    std::string missing;
    const std::optional<standin::PlayedAnswer> answer = standin::playAnswer(
        *machine_, query, faults_,
        [&](const standin::RecordedAnswer& recorded) {
            return recorded_[static_cast<std::size_t>(&recorded - machine_->answers().data())];
        },
        missing);
    if (!answer) {
        result = {1,
                  {},
                  asConsoleBytes("no recorded answer to the " + run.kind + " query" +
                                 (missing == run.kind ? "" : " for " + missing) + "\n"),
                  false};
        return played;
    }
    result.exitCode = answer->exitCode;
    for (const standin::PlayedAnswer::Piece& piece : answer->standardOutput) {
        played.lasts += piece.after;
        if (played.lasts > timeLimit) {
            // Killed at the limit, as the process runner delivers it: what came before the hang.
            played.lasts = timeLimit;
            result.exitCode = -1;
            result.timedOut = true;
            result.standardOutput = asConsoleBytes(result.standardOutput);
            return played;
        }
        result.standardOutput += piece.text;
    }
    result.standardOutput = asConsoleBytes(result.standardOutput);
    result.standardError = asConsoleBytes(answer->standardError);
    return played;
}

QCoro::Task<ProcessResult> RecordedMachineRunner::run(QString, QStringList arguments,
                                                      std::chrono::milliseconds timeLimit) {
    const std::size_t index = runs_.size();
    runs_.push_back({});
    const std::string script = arguments.isEmpty() ? std::string() : arguments.last().toStdString();
    if (pace_ == Pace::Rounds) {
        Held held;
        held_.push_back(&held);
        co_await HoldUntilRound{&held};
        runs_[index].round = rounds_;
    }
    Played played = play(script, runs_[index], timeLimit);
    if (clock_ != nullptr) {
        const bool ownProcess = sessionRuns_ == 0;
        co_await clock_->sleepFor(played.lasts +
                                  (ownProcess ? startTime_ : std::chrono::milliseconds(0)));
    }
    co_return std::move(played.result);
}

// Marks the runs of a kept process, which pay no start each.
struct SessionRuns final : ProcessSession {
    SessionRuns(int& count, std::unique_ptr<ProcessSession> inner)
        : count_(count), inner_(std::move(inner)) {}
    QCoro::Task<SessionReply> exchange(std::string input, std::string endMark,
                                       std::chrono::milliseconds timeLimit) override {
        ++count_;
        const SessionReply reply =
            co_await inner_->exchange(std::move(input), std::move(endMark), timeLimit);
        --count_;
        co_return reply;
    }
    int& count_;
    std::unique_ptr<ProcessSession> inner_;
};

QCoro::Task<std::unique_ptr<ProcessSession>>
RecordedMachineRunner::startSession(QString program, QStringList arguments) {
    ++starts_;
    if (clock_ != nullptr) {
        co_await clock_->sleepFor(startTime_);
    }
    co_return std::make_unique<SessionRuns>(
        sessionRuns_, std::make_unique<SessionOverRuns>(*this, program, arguments));
}

bool RecordedMachineRunner::answerRound() {
    if (held_.empty()) {
        return false;
    }
    ++rounds_;
    // Runs started while these answers are handled join held_ afresh, for the next round.
    const std::vector<Held*> round = std::exchange(held_, {});
    for (Held* held : round) {
        held->handle.resume();
    }
    return true;
}

std::filesystem::path samplesFolder() {
    return QUELBO_SAMPLES_FOLDER;
}

std::vector<std::string> recordedMachineNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(samplesFolder())) {
        if (entry.is_directory() && std::filesystem::exists(entry.path() / "answers.tsv")) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace quelbo::test
