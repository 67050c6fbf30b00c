#pragma once

// A recorded machine: a folder of raw PowerShell outputs and its answer list, answers.tsv.
// Each line of the list names a query kind, the instance ID of a per-device query ("-" for a
// machine-wide one), the exit code and the files holding standard output and standard error
// ("-" for an empty stream), separated by tabs. Lines starting with "#" and empty lines are
// skipped.

#include "query_table.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelbo::standin {

struct RecordedAnswer {
    std::string kind;
    std::string instanceId;
    int exitCode = 0;
    std::string standardOutputFile;
    std::string standardErrorFile;
};

// A missing folder, an unreadable list or a malformed line.
class SampleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RecordedMachine {
public:
    // Reads the answer list of the folder; throws SampleError.
    explicit RecordedMachine(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }
    const std::vector<RecordedAnswer>& answers() const { return answers_; }

    // The answer to a query; instance IDs compare without regard to ASCII letter case, as
    // Windows compares them.
    const RecordedAnswer* find(std::string_view kind, std::string_view instanceId) const;

    // The bytes of a file of the folder; the empty text for "-". Throws SampleError.
    std::string read(const std::string& file) const;

private:
    std::filesystem::path folder_;
    std::vector<RecordedAnswer> answers_;
};

// The folder a QUELBO_SAMPLE_MACHINE value names: a path when it holds a "/" or names an
// existing folder, else a folder of that name under `samplesFolder`; the default machine when
// the value is empty.
std::filesystem::path sampleFolder(std::string_view value,
                                   const std::filesystem::path& samplesFolder);

inline constexpr std::string_view kDefaultSampleMachine = "intel-desktop";

// ConvertTo-Json of an ordered dictionary, as a batch (keyed by instance ID) or a joined run
// (keyed by query) prints it: each recorded value (ConvertTo-Json's layout starting at column 0,
// as a document of its own) under its key, indented to stand under the key, in the order given.
std::string keyedDocument(const std::vector<std::pair<std::string, std::string>>& values);

// One member of a keyed answer: the key it is printed under, and the instance ID column of the
// recorded value (a batch's device, a joined run's query kind).
struct KeyedMember {
    std::string key;
    std::string recordedId;
};

// The answer to a batch or a joined run of the kind: each member's recorded value under its key,
// in the order given, as keyedDocument prints them. A value recorded with a non-zero exit code
// is left out, as the run leaves out what it could not answer. Nothing when a member has no
// recorded value at all; its recorded ID is then put in `missing`. `output` gives a recorded
// answer's standard output.
std::optional<std::string>
keyedAnswer(const RecordedMachine& machine, std::string_view kind,
            const std::vector<KeyedMember>& members,
            const std::function<std::string(const RecordedAnswer&)>& output, std::string& missing);

// The members of the recognised batch or joined run: its instance IDs, or its parts.
std::vector<KeyedMember> keyedMembers(const RecognisedQuery& query);

} // namespace quelbo::standin
