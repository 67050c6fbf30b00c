#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo {

// The public PCI and USB ID lists (pci.ids 2025.02.05, usb.ids 2025.01.14) as compiled into the
// program, byte for byte. The views stay valid for the life of the process.
std::string_view pciIdListText();
std::string_view usbIdListText();

// A parsed ID list: upper-case vendor key -> vendor name and its devices (upper-case device key
// -> device name). Names are views into the parsed text, which must therefore outlive the list
// (the compiled-in texts always do).
//
// A default-constructed list is unset: it stands for a list whose parse has not finished, and
// every lookup in it finds nothing.
class IdList {
public:
    struct Device {
        std::string key;
        std::string_view name;
    };
    struct Vendor {
        std::string key;
        std::string_view name;
        std::uint32_t firstDevice = 0;
        std::uint32_t deviceCount = 0;
    };

    IdList() = default;

    bool isSet() const { return set_; }

    // The vendor under this key (exact, case-sensitive), or nullptr. When a key stood on several
    // vendor lines, the last one holds: its entry replaced the earlier ones.
    const Vendor* findVendor(std::string_view key) const;
    // The name of the vendor's device under this key (exact, case-sensitive); the last line of
    // that key within the vendor block holds.
    std::optional<std::string_view> deviceName(const Vendor& vendor, std::string_view key) const;

    // The number of distinct vendor keys, and of distinct devices over all of them.
    std::size_t vendorCount() const { return index_.size(); }
    std::size_t deviceCount() const;

private:
    friend IdList parseIdList(std::string_view text);

    bool set_ = false;
    // Every vendor line in text order, including those a later line of the same key replaced.
    std::vector<Vendor> vendors_;
    // Positions in vendors_ of the entries that hold, sorted by key.
    std::vector<std::uint32_t> index_;
    // The devices of all vendors; each vendor's run is sorted by key, equal keys in text order.
    std::vector<Device> devices_;
};

// Parses a list in the published pci.ids/usb.ids line format. Never fails: lines it does not
// recognise are skipped. The result is set, even for an empty text.
IdList parseIdList(std::string_view text);

// Both compiled-in lists, parsed.
struct IdLists {
    IdList pci;
    IdList usb;
};
IdLists loadIdLists();

// The device name for an identifier "VVVV-DDDD": the vendor key is its first four characters,
// the device key everything from the sixth on. Nothing when the list is unset, the identifier is
// shorter than five characters, or the vendor or device is missing. Keys are upper case, so a
// lower-case identifier finds nothing.
std::optional<std::string> lookupIdListName(const IdList& list, std::string_view deviceId);

} // namespace quelbo
