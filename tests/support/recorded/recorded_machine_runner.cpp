#include "support/recorded/recorded_machine_runner.h"

#include "query_table.h"
#include "recorded_machine.h"
#include "support/console_bytes.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace quelbo::test {

// A run waiting for its round: the suspended run() it resumes.
struct RecordedMachineRunner::Held {
    std::coroutine_handle<> handle;
};

namespace {

// Suspends a run into its Held slot. The awaiter only points at the slot, since the compiler
// may copy an awaiter.
struct HoldUntilRound {
    RecordedMachineRunner::Held* slot;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) const noexcept { slot->handle = waiting; }
    void await_resume() const noexcept {}
};

} // namespace

RecordedMachineRunner::RecordedMachineRunner(const std::filesystem::path& machineFolder, Pace pace)
    : pace_(pace), machine_(std::make_unique<standin::RecordedMachine>(machineFolder)) {
    for (const standin::RecordedAnswer& recorded : machine_->answers()) {
        results_.push_back({recorded.exitCode, machine_->read(recorded.standardOutputFile),
                            machine_->read(recorded.standardErrorFile), false});
    }
}

RecordedMachineRunner::~RecordedMachineRunner() = default;

void RecordedMachineRunner::clearRuns() {
    runs_.clear();
    rounds_ = 0;
}

// The answer is written in UTF-8, as recorded, and reaches the program as PowerShell's bytes
// would: in the console's code page on Windows, where a Chinese text decoded from UTF-8 bytes
// would both garble and break the JSON of a joined or batched answer around it.
ProcessResult RecordedMachineRunner::answerOf(const std::string& script, Run& run) const {
    ProcessResult result = utf8AnswerOf(script, run);
    result.standardOutput = asConsoleBytes(result.standardOutput);
    result.standardError = asConsoleBytes(result.standardError);
    return result;
}

ProcessResult RecordedMachineRunner::utf8AnswerOf(const std::string& script, Run& run) const {
    const standin::Recognition recognition = standin::recogniseScript(script);
    if (!recognition.query) {
        run.kind = "unrecognised";
        return {1, {}, "unrecognised script (" + recognition.problem + ")\n", false};
    }
    run.kind = std::string(recognition.query->kind->name);
    run.instanceId = recognition.query->instanceId;
    if (recognition.query->kind->batch() || recognition.query->kind->joined()) {
        run.instanceIds = recognition.query->instanceIds;
        for (const standin::JoinedPart& part : recognition.query->parts) {
            run.instanceIds.emplace_back(part.kind->name);
        }
        std::string missing;
        const std::optional<std::string> document = standin::keyedAnswer(
            *machine_, run.kind, standin::keyedMembers(*recognition.query),
            [&](const standin::RecordedAnswer& answer) {
                return results_[static_cast<std::size_t>(&answer - machine_->answers().data())]
                    .standardOutput;
            },
            missing);
        if (!document) {
            return {1,
                    {},
                    "no recorded answer to the " + run.kind + " query for " + missing + "\n",
                    false};
        }
        return {0, *document, {}, false};
    }
    const standin::RecordedAnswer* answer = machine_->find(run.kind, run.instanceId);
    if (answer == nullptr) {
        return {1, {}, "no recorded answer to the " + run.kind + " query\n", false};
    }
    return results_[static_cast<std::size_t>(answer - machine_->answers().data())];
}

QCoro::Task<ProcessResult> RecordedMachineRunner::run(QString, QStringList arguments,
                                                      std::chrono::milliseconds) {
    const std::size_t index = runs_.size();
    runs_.push_back({});
    const std::string script = arguments.isEmpty() ? std::string() : arguments.last().toStdString();
    if (pace_ == Pace::Rounds) {
        Held held;
        held_.push_back(&held);
        co_await HoldUntilRound{&held};
        runs_[index].round = rounds_;
    }
    ProcessResult result = answerOf(script, runs_[index]);
    co_return result;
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
