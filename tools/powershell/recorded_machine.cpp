/*
 * Loads the answer list of a recorded machine and builds from it what is printed for a recognised
 * query. The list is read and checked in full at construction, while the output files are opened
 * only when an answer needs their text, through the callback given to playAnswer. A joined run
 * becomes one JSON line per script, a batch one document keyed by device, and a single query its
 * recorded text and exit code. Faults are applied to each printed piece as it is made. An answer
 * that was never recorded gives an empty result, while an unreadable list or output file throws
 * SampleError.
 */
#include "recorded_machine.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace quelbo::standin {

namespace {

// Empty fields are kept, so that the caller's count is exact: "a", two tabs and "b" give three
// fields, and a tab at the end adds an empty one.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

// Only a to z are folded, without regard to the locale; all other bytes must be equal. Windows
// device instance IDs do not depend on case, so a script may spell one differently from the
// recording.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') {
            x = static_cast<char>(x - 'a' + 'A');
        }
        if (y >= 'a' && y <= 'z') {
            y = static_cast<char>(y - 'a' + 'A');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

} // namespace

RecordedMachine::RecordedMachine(std::filesystem::path folder) : folder_(std::move(folder)) {
    const std::filesystem::path list = folder_ / "answers.tsv";
    std::ifstream in(list, std::ios::binary);
    if (!in) {
        throw SampleError("no recorded machine at " + folder_.string() + " (" + list.string() +
                          " is missing)");
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines and comments are counted too, so the number in an error message is the real
        // line of the list.
        ++number;
        // The file is opened in binary mode, so a CRLF line end leaves its CR here; it would
        // otherwise become part of the last field, a file name.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        const std::vector<std::string> fields = splitTabs(line);
        if (fields.size() != 5) {
            throw SampleError(list.string() + ":" + std::to_string(number) +
                              ": expected 5 tab-separated fields");
        }
        RecordedAnswer answer;
        answer.kind = fields[0];
        // An empty ID is also what a machine-wide query carries, so find matches the two without a
        // special case.
        answer.instanceId = fields[1] == "-" ? std::string() : fields[1];
        try {
            std::size_t used = 0;
            answer.exitCode = std::stoi(fields[2], &used);
            // std::stoi stops at the first character that is no digit: "1x" would pass as 1, but
            // only one of its two characters was used, so it is refused.
            if (used != fields[2].size()) {
                throw std::invalid_argument(fields[2]);
            }
        } catch (const std::exception&) {
            // This also catches what std::stoi throws for text without a number or one out of
            // range, so callers have a single exception type to handle.
            throw SampleError(list.string() + ":" + std::to_string(number) +
                              ": the exit code is no number: " + fields[2]);
        }
        answer.standardOutputFile = fields[3];
        answer.standardErrorFile = fields[4];
        answers_.push_back(std::move(answer));
    }
}

// The kind must match exactly, only the ID ignores case. With duplicate entries the first in the
// list wins. The pointer leads into answers_, so it must not outlive the machine.
const RecordedAnswer* RecordedMachine::find(std::string_view kind,
                                            std::string_view instanceId) const {
    for (const RecordedAnswer& answer : answers_) {
        if (answer.kind == kind && equalIgnoringAsciiCase(answer.instanceId, instanceId)) {
            return &answer;
        }
    }
    return nullptr;
}

std::string RecordedMachine::read(const std::string& file) const {
    // A dash in the list means the query printed nothing on that stream, so no file is looked for.
    if (file == "-") {
        return {};
    }
    std::ifstream in(folder_ / file, std::ios::binary);
    if (!in) {
        throw SampleError("the recorded output " + (folder_ / file).string() + " is missing");
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// A JSON text literal as ConvertTo-Json writes it.
std::string psJsonText(std::string_view text) {
    static const char* const kHex = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted.push_back('\\');
            quoted.push_back(c);
        } else if (c == '\r' || c == '\n' || c == '\t') {
            quoted += c == '\r' ? "\\r" : c == '\n' ? "\\n" : "\\t";
        } else if (c == '&' || c == '\'' || c == '<' || c == '>' || byte < 0x20) {
            quoted += "\\u00";
            quoted.push_back(kHex[byte >> 4]);
            quoted.push_back(kHex[byte & 0xF]);
        } else {
            quoted.push_back(c);
        }
    }
    return quoted + "\"";
}

// Characters, not bytes, decide the column ConvertTo-Json aligns to.
std::size_t columns(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so é, stored as C3
        // A9, adds one column.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

} // namespace

// The values are inserted as they are and must already be JSON; only the keys are quoted here.
// Without any values the result is a pair of braces with an empty line between them.
std::string keyedDocument(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string document = "{\r\n";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string head = "    " + psJsonText(values[i].first) + ":  ";
        // Later lines of a value are indented to the column where its first line starts. For the
        // key A the head is 4 blanks, "A" with its quotes and a colon with 2 blanks: 4 + 3 + 3 =
        // 10 columns. The key is measured after escaping, as it is printed.
        const std::string indent(columns(head), ' ');
        std::string_view value = values[i].second;
        // Line ends after the value are dropped so that the comma of the next entry follows it
        // directly.
        while (value.ends_with('\n') || value.ends_with('\r')) {
            value.remove_suffix(1);
        }
        document += (i > 0 ? ",\r\n" : "") + head;
        bool first = true;
        while (true) {
            // Only CRLF separates lines; a lone LF stays inside its line and gets no indent after
            // it. At the last line the position is npos and substr takes the rest.
            const std::size_t end = value.find("\r\n");
            const std::string_view line = value.substr(0, end);
            if (!first) {
                document += "\r\n";
                if (!line.empty()) {
                    document += indent;
                }
            }
            document += line;
            first = false;
            if (end == std::string_view::npos) {
                break;
            }
            value.remove_prefix(end + 2);
        }
    }
    return document + "\r\n}\r\n";
}

namespace {

// Whether the fault strikes a query of the kind about the device (none for a machine-wide
// query), or a batch of the kind that asks about one of the devices.
bool strikes(const std::optional<FaultTarget>& fault, std::string_view kind,
             const std::vector<std::string>& instanceIds) {
    if (!fault) {
        return false;
    }
    // A fault set for device-properties also strikes device-properties-batch. One set for the
    // batch name strikes the batch alone.
    const bool batch = kind == fault->kind + "-batch";
    if (kind != fault->kind && !batch) {
        return false;
    }
    if (fault->instanceId.empty()) {
        return true;
    }
    // The parts of a joined run pass no IDs, so a fault that names a device does not strike them.
    for (const std::string& id : instanceIds) {
        if (equalIgnoringAsciiCase(id, fault->instanceId)) {
            return true;
        }
    }
    return false;
}

// The piece a query prints once its work is done, with the faults that strike it.
PlayedAnswer::Piece struckPiece(const Faults& faults, std::string_view kind,
                                const std::vector<std::string>& instanceIds, std::string text) {
    PlayedAnswer::Piece piece;
    // The delay belongs to the piece and is waited out before its text is written. Both faults can
    // strike the same piece: it then comes late and starts with the warning.
    if (strikes(faults.hang, kind, instanceIds)) {
        piece.after = faults.hangFor;
    }
    if (strikes(faults.warning, kind, instanceIds)) {
        text.insert(0, kWarningLine);
    }
    piece.text = std::move(text);
    return piece;
}

} // namespace

std::optional<PlayedAnswer>
playAnswer(const RecordedMachine& machine, const RecognisedQuery& query, const Faults& faults,
           const std::function<RecordedText(const RecordedAnswer&)>& recorded,
           std::string& missing) {
    const std::string kind(query.kind->name);
    PlayedAnswer played;
    if (query.kind->joined()) {
        for (const JoinedPart& part : query.parts) {
            const std::string partKind(part.kind->name);
            // Parts of a joined run are recorded under the joined kind, with the name of the
            // part's own query in the instance ID field.
            const RecordedAnswer* answer = machine.find(kind, partKind);
            // One unrecorded part fails the whole run, pieces already built included, and missing
            // names the part for the error message.
            if (answer == nullptr) {
                missing = partKind;
                return std::nullopt;
            }
            // The recorded value is the printed text as one JSON string, as ConvertTo-Json
            // writes it compressed too.
            std::string value = "null";
            // A part recorded with a failing exit code still gets its line, with null as the
            // printed text; the exit code of the run is not changed by it.
            if (answer->exitCode == 0) {
                value = recorded(*answer).standardOutput;
                // The value sits in the middle of a line, so a line end left on it would split the
                // one line each part must have.
                while (value.ends_with('\n') || value.ends_with('\r')) {
                    value.pop_back();
                }
            }
            // Each part is a piece of its own and is checked for faults under its own kind. If the
            // second part hangs, the first has already been written.
            played.standardOutput.push_back(struckPiece(
                faults, partKind, {},
                "{\"JoinedQuery\":" + psJsonText(part.member) + ",\"Printed\":" + value + "}\r\n"));
        }
        return played;
    }
    if (query.kind->batch()) {
        std::vector<std::pair<std::string, std::string>> values;
        for (const std::string& id : query.instanceIds) {
            const RecordedAnswer* answer = machine.find(kind, id);
            // A device without an entry in the list fails the batch, unlike one recorded with a
            // failing exit code, which is merely absent from the document.
            if (answer == nullptr) {
                missing = id;
                return std::nullopt;
            }
            // What the batch could not answer for a device it leaves out.
            if (answer->exitCode == 0) {
                values.emplace_back(id, recorded(*answer).standardOutput);
            }
        }
        played.standardOutput.push_back(
            struckPiece(faults, kind, query.instanceIds, keyedDocument(values)));
        return played;
    }
    const RecordedAnswer* answer = machine.find(kind, query.instanceId);
    if (answer == nullptr) {
        // For a machine-wide query the kind stands in for the ID; the caller compares the two to
        // avoid naming the query twice.
        missing = query.instanceId.empty() ? kind : query.instanceId;
        return std::nullopt;
    }
    RecordedText text = recorded(*answer);
    // This is the only path that takes over the recorded exit code and error text.
    played.exitCode = answer->exitCode;
    played.standardError = std::move(text.standardError);
    played.standardOutput.push_back(
        struckPiece(faults, kind, {query.instanceId}, std::move(text.standardOutput)));
    return played;
}

std::filesystem::path sampleFolder(std::string_view value,
                                   const std::filesystem::path& samplesFolder) {
    if (value.empty()) {
        return samplesFolder / kDefaultSampleMachine;
    }
    const std::filesystem::path path(value);
    std::error_code error;
    // A value with a slash is taken as a path even if nothing exists there. A bare name is a path
    // only if such a directory exists relative to the working directory, and that directory then
    // wins over a sample of the same name. The error_code overload keeps a failed check from
    // throwing.
    if (value.find('/') != std::string_view::npos || std::filesystem::is_directory(path, error)) {
        return path;
    }
    // An unknown name also ends up here; it is noticed when RecordedMachine finds no answer list
    // in the folder.
    return samplesFolder / path;
}

} // namespace quelbo::standin
