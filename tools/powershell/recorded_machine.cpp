#include "recorded_machine.h"

#include <fstream>
#include <iterator>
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
