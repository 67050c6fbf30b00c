#pragma once

// Shared by the fuzz targets: inputs cut into sections, a process runner that answers the
// probes' scripts from those sections, and the checks that turn a broken promise into a crash
// the fuzzer keeps.

#include "backends/windows/windows_probe.h"
#include "model/json.h"
#include "model/text.h"
#include "platform/process_runner.h"
#include "support/wait.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace quelbo::fuzz {

// The byte that separates the sections of an input (ASCII record separator). Seeds are the
// recorded outputs of the scripts joined by it, in the order the target names.
inline constexpr char kSectionSeparator = '\x1e';
// A section starting with this byte (ASCII unit separator) answers as a failed run: exit code 1
// and the rest of the section as standard error.
inline constexpr char kFailedRunMark = '\x1f';

std::vector<std::string> sections(const std::uint8_t* data, std::size_t size);

// The first byte of the input as a choice among count, and the rest; 0 for an empty input.
std::pair<std::size_t, std::string_view> choose(const std::uint8_t* data, std::size_t size,
                                                std::size_t count);

// Answers each script from the section of the first needle the script contains, in needle
// order; scripts that contain no needle get the section after the last needle's. A missing
// section answers as empty output with exit code 0.
class SectionRunner final : public ProcessRunner {
public:
    explicit SectionRunner(std::vector<std::string> needles) : needles_(std::move(needles)) {}

    // The answers of the next input (a probe lives across inputs: it parses the ID lists).
    void setAnswers(std::vector<std::string> answers) { answers_ = std::move(answers); }

    QCoro::Task<ProcessResult> run(QString program, QStringList arguments,
                                   std::chrono::milliseconds timeLimit) override;
    // The probes' kept PowerShell process, each script answered as run() answers it.
    QCoro::Task<std::unique_ptr<ProcessSession>> startSession(QString program,
                                                              QStringList arguments) override;

    int runs = 0;

private:
    std::vector<std::string> needles_;
    std::vector<std::string> answers_;
};

// Once per process: a Qt application for the event loop.
void initialise();

// Where the code under test writes its diagnostic lines: nowhere (a fuzzing run would print
// millions of them).
DiagnosticLog& quietLog();

// Reports a broken promise of the code under test and aborts, which the fuzzer keeps as a
// finding.
[[noreturn]] void fail(std::string_view what, std::string_view detail = {});

// Fails unless the value can be written as JSON text, as the cache and the report files do.
void requireSerialisable(const Json& value, std::string_view what);

// Fails unless the value is a device map (name -> device object) that can be written as JSON.
void requireDeviceMap(const Json& value, std::string_view what);

// Drives a task to its end; its error, if any, is returned instead of thrown.
template <typename T> struct Outcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
};
template <typename T> Outcome<T> drive(QCoro::Task<T> task) {
    Outcome<T> outcome;
    try {
        if constexpr (std::is_void_v<T>) {
            test::waitFor(std::move(task));
            outcome.value.emplace(true);
        } else {
            outcome.value.emplace(test::waitFor(std::move(task)));
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    return outcome;
}

// A probe over a SectionRunner, kept for the whole fuzzing run; fresh() empties its buckets and
// chipset and sets the answers of the next input.
struct ProbeRig {
    ProbeRig(std::vector<std::string> needles, bool overview)
        : processes(std::move(needles)), powerShell(processes),
          probe(overview, powerShell, quietLog()) {}

    WindowsProbe& fresh(std::vector<std::string> answers) {
        processes.setAnswers(std::move(answers));
        probe.buckets.clear();
        probe.chipset = "UNKNOWN";
        return probe;
    }

    SectionRunner processes;
    PowerShellRunner powerShell;
    WindowsProbe probe;
};

// The two probes of a target that runs both passes, kept for the whole fuzzing run.
class PassRigs {
public:
    explicit PassRigs(const std::vector<std::string>& needles)
        : detailed_(needles, false), overview_(needles, true) {}

    // The probe of the chosen pass, answering from the sections of the input.
    WindowsProbe& fresh(bool overview, std::string_view input);

private:
    ProbeRig detailed_;
    ProbeRig overview_;
};

// Runs the PnP inventory on the probe; fails if it throws (it never may).
void takeInventory(WindowsProbe& probe);

// The input as JSON; nothing when it is no JSON text.
std::optional<Json> parseJson(const std::uint8_t* data, std::size_t size);

// Fails unless every bucket holds only objects of its own class.
void requireSortedBuckets(const WindowsProbe& probe);

// The text of an error, for fail(): the product's own reading of it.
using quelbo::errorText;

} // namespace quelbo::fuzz
