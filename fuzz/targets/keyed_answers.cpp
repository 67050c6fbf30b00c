// The readers of the shared runs: the joined run's answer lines and a device batch's document,
// among whatever else PowerShell printed (warnings, cut-off lines, any bytes). The first byte
// chooses how the run ended (exit code 0, 1, or stopped at its time limit) and where a copy of
// the output is cut at a line end; the rest is the standard output as the runner delivers it.
// A reader may refuse a run that failed as a whole with a std::exception; a run stopped at its
// time limit is never refused. What it answers must be about keys it asked, and cutting the
// output of a stopped run at a line end may lose answers but never change one.

#include "support/fuzz_support.h"

#include "backends/windows/joined_queries.h"
#include "backends/windows/keyed_run.h"
#include "platform/native_console.h"

#include <algorithm>
#include <set>

namespace {

using namespace quelbo;

// The keys the detailed pass asks the joined run, and two devices of a batch in the letter case
// of the inventory.
const std::vector<std::string>& askedKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        for (const MachineQuery query : planJoinedQueries({InfoCategory::ALL}, false)) {
            all.emplace_back(machineQueryName(query));
        }
        all.emplace_back("PCI\\VEN_8086&DEV_7A50&SUBSYS_88821043&REV_11\\3&11583659&0&FB");
        all.emplace_back("ACPI\\PNP0103\\0");
        return all;
    }();
    return keys;
}

void requireAskedAnswers(const KeyedAnswers& answers, bool joined) {
    std::set<std::string> asked;
    for (const std::string& key : askedKeys()) {
        asked.insert(asciiUpper(key));
    }
    for (const auto& [key, value] : answers.entries) {
        if (!asked.contains(key)) {
            fuzz::fail("an answer to a key not asked", key);
        }
        if (joined && !value.is_string()) {
            fuzz::fail("a joined answer that is no text", value.dump());
        }
        fuzz::requireSerialisable(value, "keyed answer");
    }
    if (!answers.outOfTime.empty()) {
        if (std::find(askedKeys().begin(), askedKeys().end(), answers.outOfTime) ==
            askedKeys().end()) {
            fuzz::fail("a query out of time that was not asked", answers.outOfTime);
        }
        if (answers.entries.contains(asciiUpper(answers.outOfTime))) {
            fuzz::fail("a query both answered and out of time", answers.outOfTime);
        }
    }
}

// Reads the run with the reader; nothing when it refuses the run as a whole.
std::optional<KeyedAnswers> readOrRefuse(KeyedReader reader, const RunResult& result, bool joined) {
    try {
        KeyedAnswers answers = reader(result, askedKeys());
        requireAskedAnswers(answers, joined);
        return answers;
    } catch (const std::exception&) {
        if (result.timedOut && joined) {
            fuzz::fail("a joined run stopped at its time limit was refused");
        }
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quelbo::fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelbo;
    const auto [choice, rest] = fuzz::choose(data, size, 256);
    RunResult result;
    result.standardOutput = native::consoleBytesToUtf8(rest);
    switch (choice % 3) {
    case 0:
        break;
    case 1:
        result.exitCode = 1;
        result.standardError = "Get-CimInstance : 拒绝访问。\r\n";
        break;
    default:
        result = stoppedAtTimeLimit(std::move(result));
    }

    const std::optional<KeyedAnswers> joined = readOrRefuse(readJoinedAnswers, result, true);
    if (joined && !result.timedOut && !joined->outOfTime.empty()) {
        fuzz::fail("a query out of time in a run that was not stopped");
    }
    const std::optional<KeyedAnswers> batch = readOrRefuse(readKeyedDocument, result, false);
    if (batch && (result.exitCode != 0 || !batch->outOfTime.empty())) {
        fuzz::fail("a batch answered by a failed run");
    }

    // The same run stopped earlier, at the end of one of its lines: it keeps a part of the
    // answers, each unchanged.
    if (result.timedOut && joined) {
        std::size_t cut = 0;
        for (std::size_t lines = choice / 3; lines > 0; --lines) {
            const std::size_t end = result.standardOutput.find('\n', cut);
            if (end == std::string::npos) {
                break;
            }
            cut = end + 1;
        }
        RunResult earlier = result;
        earlier.standardOutput.resize(cut);
        const std::optional<KeyedAnswers> part = readOrRefuse(readJoinedAnswers, earlier, true);
        for (const auto& [key, value] : part->entries) {
            const auto full = joined->entries.find(key);
            if (full == joined->entries.end() || full->second != value) {
                fuzz::fail("an answer that the rest of the output changed", key);
            }
        }
    }
    return 0;
}
