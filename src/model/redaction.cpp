#include "model/redaction.h"

#include "model/text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quelbo {

namespace {

constexpr std::array kFields = {
    // The computer name: the board record carries it as the computer system's name.
    RedactedField{"Motherboard", "Name", RedactionKind::Whole},
    RedactedField{"System", "Name", RedactionKind::Whole},
    RedactedField{"*", "CSName", RedactionKind::Whole},
    // Serial numbers of the board, BIOS, memory modules and disks, and the Windows product ID,
    // which the operating system record holds as its serial number.
    RedactedField{"*", "SerialNumber", RedactionKind::Whole},
    RedactedField{"*", "SerialNumberID", RedactionKind::Whole},
    // A disk's unique ID: its EUI-64, world wide name or a UUID.
    RedactedField{"*", "UniqueId", RedactionKind::Whole},
    // A network adapter's hardware address, unique to the adapter and seen by every network it
    // joined.
    RedactedField{"*", "MAC Address", RedactionKind::Whole},
    // The monitor's EDID in each of the forms a report holds it.
    RedactedField{"EDID", "OriginEDID", RedactionKind::Edid},
    RedactedField{"EDID", "EDID", RedactionKind::Edid},
    RedactedField{"EDID", "StrEDID", RedactionKind::Edid},
};

constexpr std::size_t kBlockSize = 128;
constexpr std::size_t kSerialStart = 12;
constexpr std::size_t kSerialLength = 4;
// Each descriptor takes 18 bytes, so the last one ends at byte 125, short of the checksum in byte
// 127. Text offset 5 plus 13 characters fills a descriptor exactly, so replacing the text cannot
// spill into the next one.
constexpr std::array<std::size_t, 4> kDescriptorOffsets = {54, 72, 90, 108};
constexpr std::uint8_t kSerialDescriptorTag = 0xFF;
constexpr std::size_t kDescriptorTextOffset = 5;
constexpr std::size_t kDescriptorTextLength = 13;

// The first matching entry decides. Both names are compared with regard to case, and "*" stands
// for any parent, the empty one of the top level included.
std::optional<RedactionKind> kindOf(std::string_view parent, std::string_view key) {
    for (const RedactedField& field : kFields) {
        if (field.key == key && (field.parent == "*" || field.parent == parent)) {
            return field.kind;
        }
    }
    return std::nullopt;
}

// The bytes of either EDID text form; none when the text is neither.
std::optional<std::vector<std::uint8_t>> edidBytes(std::string_view text, bool separated) {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
    while (at < text.size()) {
        if (separated && !bytes.empty()) {
            if (text.substr(at, 2) != ", ") {
                return std::nullopt;
            }
            at += 2;
        }
        if (at + 2 > text.size()) {
            return std::nullopt;
        }
        const int high = hexDigitValue(text[at]);
        const int low = hexDigitValue(text[at + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        at += 2;
    }
    return bytes;
}

// Sets the block's last byte so that all 128 add up to a multiple of 256. Other bytes summing to
// 300 leave 44, so the checksum is 212 and the total 512; a sum of 512 gives 0. The caller must
// make sure that a full block starts at `block`.
void fixChecksum(std::vector<std::uint8_t>& bytes, std::size_t block) {
    unsigned sum = 0;
    for (std::size_t i = block; i < block + kBlockSize - 1; ++i) {
        sum += bytes[i];
    }
    bytes[block + kBlockSize - 1] = static_cast<std::uint8_t>((256 - sum % 256) % 256);
}

Json redactValue(const Json& value, std::string_view parent) {
    if (value.is_object()) {
        Json result = Json::object();
        for (const auto& [key, member] : value.items()) {
            // Empty texts and values of other types fall through to the recursion, even under a
            // listed key, so an object named "EDID" is still searched inside.
            if (member.is_string() && !member.get_ref<const std::string&>().empty()) {
                if (const std::optional<RedactionKind> kind = kindOf(parent, key)) {
                    const std::string& text = member.get_ref<const std::string&>();
                    result[key] = *kind == RedactionKind::Edid ? redactEdidText(text)
                                                               : std::string(kRedactedMarker);
                    continue;
                }
            }
            result[key] = redactValue(member, key);
        }
        return result;
    }
    if (value.is_array()) {
        Json result = Json::array();
        for (const Json& element : value) {
            // Elements get the array's own parent name, so an object in a "System" array matches
            // the same entries as a single "System" object.
            result.push_back(redactValue(element, parent));
        }
        return result;
    }
    return value;
}

} // namespace

std::span<const RedactedField> redactedFields() {
    return kFields;
}

Json redactReport(const Json& report) {
    // No entry has an empty parent, so only "*" entries can match members of the outermost object.
    return redactValue(report, "");
}

std::string redactEdidText(std::string_view edid) {
    // One comma anywhere selects the separated form for the whole text; a mixture of both forms
    // then fails in edidBytes.
    const bool separated = edid.find(',') != std::string_view::npos;
    std::optional<std::vector<std::uint8_t>> parsed = edidBytes(edid, separated);
    // What cannot be decoded is hidden whole instead of passed on. The length check also keeps
    // every fixed offset below in range.
    if (!parsed || parsed->size() < kBlockSize) {
        return std::string(kRedactedMarker);
    }
    std::vector<std::uint8_t>& bytes = *parsed;
    // Serial fields stand in the base block only.
    for (std::size_t i = kSerialStart; i < kSerialStart + kSerialLength; ++i) {
        bytes[i] = 0;
    }
    for (const std::size_t offset : kDescriptorOffsets) {
        // A descriptor that holds a timing starts with a nonzero pixel clock, so the zero bytes
        // keep timings from being overwritten.
        const bool display = bytes[offset] == 0 && bytes[offset + 1] == 0 &&
                             bytes[offset + 2] == 0 && bytes[offset + 3] == kSerialDescriptorTag;
        if (!display) {
            continue;
        }
        // Descriptor text: ASCII, ended by a line feed and padded with blanks.
        constexpr std::string_view replacement = "REDACTED\n    ";
        static_assert(replacement.size() == kDescriptorTextLength);
        for (std::size_t i = 0; i < kDescriptorTextLength; ++i) {
            bytes[offset + kDescriptorTextOffset + i] = static_cast<std::uint8_t>(replacement[i]);
        }
    }
    // Runs after all changes, since it sums the bytes as they now stand. Later blocks were not
    // touched and keep their checksums.
    fixChecksum(bytes, 0);

    // The bytes no longer tell the digit case, so it is taken from the input. Mixed case, or no
    // letters at all, gives upper case.
    const bool lower = edid.find_first_of("abcdef") != std::string_view::npos &&
                       edid.find_first_of("ABCDEF") == std::string_view::npos;
    const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text;
    text.reserve(edid.size());
    for (const std::uint8_t byte : bytes) {
        if (separated && !text.empty()) {
            text.append(", ");
        }
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

} // namespace quelbo
