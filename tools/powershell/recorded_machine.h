#pragma once

// A recorded machine: a folder of raw PowerShell outputs and its answer list, answers.tsv.
// Each line of the list names a query kind, the instance ID of a per-device query ("-" for a
// machine-wide one), the exit code and the files holding standard output and standard error
// ("-" for an empty stream), separated by tabs. Lines starting with "#" and empty lines are
// skipped.

#include "query_table.h"

#include <chrono>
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

// ConvertTo-Json of an ordered dictionary, as a batch prints it (keyed by instance ID): each
// recorded value (ConvertTo-Json's layout starting at column 0, as a document of its own) under
// its key, indented to stand under the key, in the order given.
std::string keyedDocument(const std::vector<std::pair<std::string, std::string>>& values);

// A query a fault strikes: its kind, and for a per-device query the instance ID (letter case
// aside); an empty ID strikes every device of the kind. A batch holding the device of a struck
// per-device kind ("device-properties" for "device-properties-batch"), and a joined run holding
// a struck machine-wide query, show the fault where that query's work is.
struct FaultTarget {
    std::string kind;
    std::string instanceId;
};

// Faults to play a recorded machine with, as real PCs show them now and then.
struct Faults {
    // The query writes a warning. Windows PowerShell's console host prints it on standard
    // output, as a line of its own (kWarningLine) while the query runs: before what the query
    // prints, and within a joined run before the query's answer line.
    std::optional<FaultTarget> warning;
    // The query hangs: for hangFor its run prints nothing more (a WMI provider that is stuck, a
    // disk that sleeps). A run stopped at its time limit meanwhile holds only what came before.
    std::optional<FaultTarget> hang;
    std::chrono::milliseconds hangFor{0};
};

inline constexpr std::string_view kWarningLine =
    "WARNING: 此命令的某些参数已过时，将在以后的版本中删除。\r\n";

// A recorded answer's two streams, as the player of the machine holds them.
struct RecordedText {
    std::string standardOutput;
    std::string standardError;
};

// What a run prints: its standard output in pieces, each after a pause from the one before.
struct PlayedAnswer {
    struct Piece {
        std::chrono::milliseconds after{0};
        std::string text;
    };
    int exitCode = 0;
    std::vector<Piece> standardOutput;
    std::string standardError;
};

// The answer to the recognised query as Windows PowerShell 5.1 prints it, with the faults: a
// per-device or machine-wide query its recorded answer; a batch one document of the recorded
// values of its devices (keyedDocument); a joined run one answer line per query, in order, as
// its script prints them: {"JoinedQuery":"<name>","Printed":<recorded value>} compressed, with
// null in place of a value recorded with a non-zero exit code. `recorded` gives an answer's
// streams. Nothing when the machine lacks an answer; `missing` then names the instance ID or
// query kind that has none.
std::optional<PlayedAnswer>
playAnswer(const RecordedMachine& machine, const RecognisedQuery& query, const Faults& faults,
           const std::function<RecordedText(const RecordedAnswer&)>& recorded,
           std::string& missing);

} // namespace quelbo::standin
