#include "support/recorded/recorded_machine_runner.h"

#include "query_table.h"
#include "recorded_machine.h"

#include <algorithm>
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

ProcessResult RecordedMachineRunner::answerOf(const std::string& script, Run& run) const {
    const standin::Recognition recognition = standin::recogniseScript(script);
    if (!recognition.query) {
        run.kind = "unrecognised";
        return {1, {}, "unrecognised script (" + recognition.problem + ")\n", false};
    }
    run.kind = std::string(recognition.query->kind->name);
    run.instanceId = recognition.query->instanceId;
    if (recognition.query->kind->batch()) {
        run.instanceIds = recognition.query->instanceIds;
        std::vector<std::pair<std::string, std::string>> values;
        for (const std::string& id : run.instanceIds) {
            const standin::RecordedAnswer* answer = machine_->find(run.kind, id);
            if (answer == nullptr) {
                return {1,
                        {},
                        "no recorded answer to the " + run.kind + " query for " + id + "\n",
                        false};
            }
            values.emplace_back(
                id, results_[static_cast<std::size_t>(answer - machine_->answers().data())]
                        .standardOutput);
        }
        return {0, standin::keyedDocument(values), {}, false};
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
