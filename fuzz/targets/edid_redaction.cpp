// The redaction's EDID rewrite, on any text. The first byte chooses whether the rest is the text
// itself or bytes written as an EDID text (the raw ", "-separated form or the monitor card's
// compact one, in upper or lower case), so that most inputs reach the rewrite. It must never
// fail; what it returns is either the marker that stands for a text that is no EDID, or the same
// EDID in the same form and case with the serial number cleared, the serial descriptors'
// text replaced, the base block's checksum right and every other byte as it was.

#include "support/fuzz_support.h"

#include "model/redaction.h"
#include "model/text.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using namespace quelbo;

constexpr std::size_t kBlock = 128;

std::string hexText(std::string_view bytes, bool separated, bool lower) {
    const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (separated && !text.empty()) {
            text += ", ";
        }
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

// The bytes of an EDID text in the given form; nothing when it is not in that form.
std::optional<std::vector<std::uint8_t>> bytesOf(std::string_view text, bool separated) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t at = 0; at < text.size();) {
        if (separated && !bytes.empty()) {
            if (text.substr(at, 2) != ", ") {
                return std::nullopt;
            }
            at += 2;
        }
        if (at + 2 > text.size() || hexDigitValue(text[at]) < 0 ||
            hexDigitValue(text[at + 1]) < 0) {
            return std::nullopt;
        }
        bytes.push_back(
            static_cast<std::uint8_t>(hexDigitValue(text[at]) * 16 + hexDigitValue(text[at + 1])));
        at += 2;
    }
    return bytes;
}

bool serialDescriptor(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return bytes[offset] == 0 && bytes[offset + 1] == 0 && bytes[offset + 2] == 0 &&
           bytes[offset + 3] == 0xFF;
}

void requireRedactedEdid(const std::string& input, const std::string& output) {
    const bool separated = input.find(',') != std::string::npos;
    const std::optional<std::vector<std::uint8_t>> before = bytesOf(input, separated);
    const std::optional<std::vector<std::uint8_t>> after = bytesOf(output, separated);
    if (!before || !after || before->size() < kBlock) {
        fuzz::fail("an EDID text that is no EDID was rewritten", output);
    }
    if (after->size() != before->size()) {
        fuzz::fail("the rewrite changed the EDID's length", output);
    }
    const bool lowerIn = input.find_first_of("abcdef") != std::string::npos &&
                         input.find_first_of("ABCDEF") == std::string::npos;
    if (output.find_first_of(lowerIn ? "ABCDEF" : "abcdef") != std::string::npos) {
        fuzz::fail("the rewrite changed the digits' case", output);
    }
    unsigned sum = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
        sum += (*after)[i];
    }
    if (sum % 256 != 0) {
        fuzz::fail("a rewritten base block whose checksum is wrong", output);
    }
    // What may change: the serial number, the text of the serial descriptors, the checksum.
    std::vector<bool> mayChange(before->size(), false);
    for (std::size_t i = 12; i < 16; ++i) {
        mayChange[i] = true;
        if ((*after)[i] != 0) {
            fuzz::fail("a serial number left in the EDID", output);
        }
    }
    for (const std::size_t offset : {54u, 72u, 90u, 108u}) {
        if (serialDescriptor(*before, offset)) {
            for (std::size_t i = offset + 5; i < offset + 18; ++i) {
                mayChange[i] = true;
            }
        }
    }
    mayChange[kBlock - 1] = true;
    for (std::size_t i = 0; i < before->size(); ++i) {
        if (!mayChange[i] && (*before)[i] != (*after)[i]) {
            fuzz::fail("the rewrite changed a byte it must keep", output);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quelbo::fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quelbo;
    const auto [choice, rest] = fuzz::choose(data, size, 5);
    // 0: the text itself; 1, 2: compact, upper and lower case; 3, 4: separated, likewise.
    const std::string input =
        choice == 0 ? std::string(rest) : hexText(rest, choice >= 3, choice % 2 == 0);
    std::string output;
    try {
        output = redactEdidText(input);
    } catch (const std::exception& error) {
        fuzz::fail("redactEdidText threw", error.what());
    }
    if (output != kRedactedMarker) {
        requireRedactedEdid(input, output);
        if (redactEdidText(output) != output) {
            fuzz::fail("redacting a redacted EDID changed it again", output);
        }
    } else if (choice != 0 && rest.size() >= kBlock) {
        fuzz::fail("an EDID of a block or more was not rewritten", input);
    }
    return 0;
}
