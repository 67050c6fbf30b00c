#pragma once

// A recorded machine: a folder of raw PowerShell outputs and its answer list, answers.tsv.
// Each line of the list names a query kind, the instance ID of a per-device query ("-" for a
// machine-wide one), the exit code and the files holding standard output and standard error
// ("-" for an empty stream), separated by tabs. Lines starting with "#" and empty lines are
// skipped.

#include <filesystem>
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

// A batch's answer as ConvertTo-Json prints an ordered dictionary keyed by instance ID: each
// device's recorded value (ConvertTo-Json's layout starting at column 0, as a document of its
// own) under its ID, indented to stand under its key, in the order given.
std::string keyedDocument(const std::vector<std::pair<std::string, std::string>>& values);

// The answer to a batch over the instance IDs from the machine's recorded per-device values;
// nothing when a device has none, whose ID is then put in `missing`.
std::optional<std::string> batchAnswer(const RecordedMachine& machine, std::string_view kind,
                                       const std::vector<std::string>& instanceIds,
                                       std::string& missing);

} // namespace quelbo::standin
