#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelbo {

// The public PCI and USB ID lists (pci.ids 2025.02.05, usb.ids 2025.01.14) as compiled into the
// program, byte for byte. The views stay valid for the life of the process.
std::string_view pciIdListText();
std::string_view usbIdListText();

// A parsed ID list: upper-case vendor key -> vendor name and its devices (upper-case device key
// -> device name). The list refers into the parsed text instead of copying it, so the text must
// outlive the list (the compiled-in texts always do). Texts up to 4 GiB.
//
// A default-constructed list is unset: it stands for a list whose parse has not finished, and
// every lookup in it finds nothing.
class IdList {
public:
    IdList() = default;

    bool isSet() const { return set_; }

    // Lookups compare the query exactly (case-sensitively) with the upper-case keys. When a
    // vendor key stood on several vendor lines, the last one holds: it replaced the earlier
    // entries with their devices. Within a vendor, the last line of a device key holds.
    std::optional<std::string_view> vendorName(std::string_view vendorKey) const;
    std::optional<std::string_view> deviceName(std::string_view vendorKey,
                                               std::string_view deviceKey) const;

    // The number of distinct vendor keys, and of distinct devices over all of them.
    std::size_t vendorCount() const { return index_.size(); }
    std::size_t deviceCount() const;

private:
    friend IdList parseIdList(std::string_view text);

    // A vendor or device line as positions in text_: where its key starts, which runs to the
    // first blank; the name follows after the blanks and tabs behind it and runs to the end of
    // the line (for devices without trailing white space). Nothing is copied, and the name's
    // start is found again at lookup rather than stored, which keeps the parse's writes small:
    // writing fresh memory is most of a parse's cost. Keys keep the case of the text and are
    // upper-cased in comparisons. packedKey holds the first four characters of the key, upper
    // case, big-endian and zero-padded: it orders nearly all keys on its own.
    struct Line {
        std::uint32_t keyOffset;
        std::uint32_t packedKey;
    };
    // A vendor's devices run from its firstDevice to the next vendor's.
    struct Vendor {
        Line line;
        std::uint32_t firstDevice;
    };

    std::uint32_t packedKeyAt(std::uint32_t keyOffset) const;
    Line deviceLine(std::uint32_t keyOffset) const { return {keyOffset, packedKeyAt(keyOffset)}; }
    std::string_view key(const Line& line) const;
    std::string_view name(const Line& line, bool trimEnd) const;
    bool keyLess(const Line& a, const Line& b) const;
    int compareKey(const Line& line, std::uint32_t packedQuery, std::string_view query) const;
    const Vendor* findVendor(std::string_view vendorKey) const;
    // The positions in devices_ of the vendor's devices, first and end.
    std::pair<std::size_t, std::size_t> deviceRange(const Vendor& vendor) const;

    bool set_ = false;
    std::string_view text_;
    // Every vendor line in text order, including those a later line of the same key replaced.
    std::vector<Vendor> vendors_;
    // Positions in vendors_ of the entries that hold, sorted by key.
    std::vector<std::uint32_t> index_;
    // The devices of all vendors as the key offsets of their lines (the packed key is found
    // again from the text when needed); each vendor's run is sorted by key, equal keys in text
    // order.
    std::vector<std::uint32_t> devices_;
};

// Parses a list in the published pci.ids/usb.ids line format. Never fails: lines it does not
// recognise are skipped. The result is set, even for an empty text.
IdList parseIdList(std::string_view text);

// The compiled-in PCI and USB lists, each parsed on its first call and kept for the rest of the
// process, so that every detection shares one parse and a process that never looks a name up
// never parses. Safe to call from several threads: the first caller parses, the others wait.
const IdList& pciIdList();
const IdList& usbIdList();

// The device name for an identifier "VVVV-DDDD": the vendor key is its first four characters,
// the device key everything from the sixth on. Nothing when the list is unset, the identifier is
// shorter than five characters, or the vendor or device is missing. Keys are upper case, so a
// lower-case identifier finds nothing.
std::optional<std::string> lookupIdListName(const IdList& list, std::string_view deviceId);

} // namespace quelbo
