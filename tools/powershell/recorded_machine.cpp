#include "recorded_machine.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace quelbo::standin {

namespace {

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
        ++number;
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
        answer.instanceId = fields[1] == "-" ? std::string() : fields[1];
        try {
            std::size_t used = 0;
            answer.exitCode = std::stoi(fields[2], &used);
            if (used != fields[2].size()) {
                throw std::invalid_argument(fields[2]);
            }
        } catch (const std::exception&) {
            throw SampleError(list.string() + ":" + std::to_string(number) +
                              ": the exit code is no number: " + fields[2]);
        }
        answer.standardOutputFile = fields[3];
        answer.standardErrorFile = fields[4];
        answers_.push_back(std::move(answer));
    }
}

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
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

} // namespace

std::string keyedDocument(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string document = "{\r\n";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string head = "    " + psJsonText(values[i].first) + ":  ";
        const std::string indent(columns(head), ' ');
        std::string_view value = values[i].second;
        while (value.ends_with('\n') || value.ends_with('\r')) {
            value.remove_suffix(1);
        }
        document += (i > 0 ? ",\r\n" : "") + head;
        bool first = true;
        while (true) {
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

std::optional<std::string>
keyedAnswer(const RecordedMachine& machine, std::string_view kind,
            const std::vector<KeyedMember>& members,
            const std::function<std::string(const RecordedAnswer&)>& output, std::string& missing) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const KeyedMember& member : members) {
        const RecordedAnswer* answer = machine.find(kind, member.recordedId);
        if (answer == nullptr) {
            missing = member.recordedId;
            return std::nullopt;
        }
        if (answer->exitCode == 0) {
            values.emplace_back(member.key, output(*answer));
        }
    }
    return keyedDocument(values);
}

std::vector<KeyedMember> keyedMembers(const RecognisedQuery& query) {
    std::vector<KeyedMember> members;
    for (const std::string& id : query.instanceIds) {
        members.push_back({id, id});
    }
    for (const JoinedPart& part : query.parts) {
        members.push_back({part.member, std::string(part.kind->name)});
    }
    return members;
}

std::filesystem::path sampleFolder(std::string_view value,
                                   const std::filesystem::path& samplesFolder) {
    if (value.empty()) {
        return samplesFolder / kDefaultSampleMachine;
    }
    const std::filesystem::path path(value);
    std::error_code error;
    if (value.find('/') != std::string_view::npos || std::filesystem::is_directory(path, error)) {
        return path;
    }
    return samplesFolder / path;
}

} // namespace quelbo::standin
