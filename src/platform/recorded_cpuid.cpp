/*
 * Builds a table of CPUID answers from text and replays them. readFile loads the whole file and
 * hands it to parse, which fills leaves_ line by line under the pair of leaf and subleaf; cpuid
 * then looks the pair up. A bad line throws out of parse, so a partly filled recording never
 * reaches the caller.
 */
#include "platform/recorded_cpuid.h"

#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace quelbo {

namespace {

std::string hex(std::uint32_t value) {
    std::array<char, 8> digits{};
    // Eight digits hold the largest value, ffffffff, so to_chars has room enough; it writes no
    // terminator, hence the end pointer.
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr;
    return "0x" + std::string(digits.data(), end);
}

} // namespace

RecordedCpuid RecordedCpuid::parse(std::string_view text) {
    RecordedCpuid recorded;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a further newline end is npos and substr takes the rest, so an unterminated last
        // line is read too.
        std::string line(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream fields(line);
        std::array<std::uint32_t, 6> numbers{};
        std::size_t count = 0;
        std::string field;
        bool valid = true;
        while (fields >> field) {
            if (count == 0 && field.starts_with('#')) {
                break;
            }
            std::uint32_t number = 0;
            // The digits must be bare: for "0x1" from_chars stops at the x, and the pointer check
            // below rejects the field.
            const auto [ptr, error] =
                std::from_chars(field.data(), field.data() + field.size(), number, 16);
            // A full array here means a seventh field; this test keeps the store below within
            // bounds.
            if (count == numbers.size() || error != std::errc() ||
                ptr != field.data() + field.size()) {
                valid = false;
                break;
            }
            numbers[count++] = number;
        }
        // A bad first field also leaves count at 0; valid tells such a line from a blank one.
        if (count == 0 && valid) {
            continue; // empty or a comment
        }
        const auto where = "recorded CPUID line " + std::to_string(lineNumber);
        if (!valid || count != numbers.size()) {
            throw std::invalid_argument(where + " is not six hexadecimal numbers of 32 bits");
        }
        const bool added =
            recorded.leaves_
                .emplace(std::pair(numbers[0], numbers[1]),
                         CpuidRegisters{numbers[2], numbers[3], numbers[4], numbers[5]})
                .second;
        if (!added) {
            throw std::invalid_argument(where + " repeats leaf " + hex(numbers[0]) + " subleaf " +
                                        hex(numbers[1]));
        }
    }
    return recorded;
}

RecordedCpuid RecordedCpuid::readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read the recorded CPUID leaves " + path.string());
    }
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    return parse(text);
}

CpuidRegisters RecordedCpuid::cpuid(std::uint32_t leaf, std::uint32_t subleaf) const {
    const auto found = leaves_.find({leaf, subleaf});
    if (found == leaves_.end()) {
        throw std::out_of_range("CPUID leaf " + hex(leaf) + " subleaf " + hex(subleaf) +
                                " is not recorded");
    }
    return found->second;
}

} // namespace quelbo
