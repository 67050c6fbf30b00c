#include "knowledge/id_lists.h"

#include <algorithm>
#include <cstring>

namespace quelbo {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isBlankOnly(std::string_view line) {
    return std::all_of(line.begin(), line.end(), isSpace);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view withoutLeadingBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

std::string upperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

// A line split at its first blank into an upper-case key and the name after it; nothing when
// the line has no blank.
struct KeyedLine {
    std::string key;
    std::string_view name;
};
std::optional<KeyedLine> splitKeyed(std::string_view line) {
    const auto blank = line.find(' ');
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    return KeyedLine{upperCase(line.substr(0, blank)), withoutLeadingBlanks(line.substr(blank + 1))};
}

} // namespace

const IdList::Vendor* IdList::findVendor(std::string_view key) const {
    const auto found = std::lower_bound(
        index_.begin(), index_.end(), key,
        [this](std::uint32_t position, std::string_view k) { return vendors_[position].key < k; });
    if (found == index_.end() || vendors_[*found].key != key) {
        return nullptr;
    }
    return &vendors_[*found];
}

std::optional<std::string_view> IdList::deviceName(const Vendor& vendor,
                                                   std::string_view key) const {
    const auto first = devices_.begin() + vendor.firstDevice;
    const auto last = first + vendor.deviceCount;
    // Equal keys keep their text order, so the last of them is the line that holds.
    const auto after = std::upper_bound(
        first, last, key, [](std::string_view k, const Device& device) { return k < device.key; });
    if (after == first || std::prev(after)->key != key) {
        return std::nullopt;
    }
    return std::prev(after)->name;
}

std::size_t IdList::deviceCount() const {
    std::size_t count = 0;
    for (const std::uint32_t position : index_) {
        const Vendor& vendor = vendors_[position];
        const auto first = devices_.begin() + vendor.firstDevice;
        const auto last = first + vendor.deviceCount;
        for (auto device = first; device != last; ++device) {
            if (std::next(device) == last || std::next(device)->key != device->key) {
                ++count;
            }
        }
    }
    return count;
}

IdList parseIdList(std::string_view text) {
    IdList list;
    list.set_ = true;
    // Typical lists have one line in 35 characters; reserving avoids most regrowth.
    list.devices_.reserve(text.size() / 40);
    list.vendors_.reserve(text.size() / 400);

    IdList::Vendor* current = nullptr;
    const char* position = text.data();
    const char* const end = text.data() + text.size();
    while (position < end) {
        const auto* feed = static_cast<const char*>(
            std::memchr(position, '\n', static_cast<std::size_t>(end - position)));
        const char* const lineEnd = feed ? feed : end;
        const std::string_view line(position, static_cast<std::size_t>(lineEnd - position));
        position = feed ? feed + 1 : end;

        if (line.empty() || (isSpace(line.front()) && isBlankOnly(line)) || line.front() == '#') {
            continue;
        }
        if (line.front() != '\t') {
            // A vendor line, or a section header such as "C 03  Display controller". Without a
            // blank it is skipped and the current vendor stays.
            auto keyed = splitKeyed(line);
            if (!keyed) {
                continue;
            }
            // Devices of the previous vendor are complete: put them in key order.
            if (current) {
                const auto first = list.devices_.begin() + current->firstDevice;
                const auto last = first + current->deviceCount;
                const auto byKey = [](const IdList::Device& a, const IdList::Device& b) {
                    return a.key < b.key;
                };
                if (!std::is_sorted(first, last, byKey)) {
                    std::stable_sort(first, last, byKey);
                }
            }
            IdList::Vendor& vendor = list.vendors_.emplace_back();
            vendor.key = std::move(keyed->key);
            vendor.name = keyed->name;
            vendor.firstDevice = static_cast<std::uint32_t>(list.devices_.size());
            current = &vendor;
            continue;
        }
        if (line.size() > 1 && line[1] == '\t') {
            continue; // subsystems, programming interfaces, protocols
        }
        if (!current) {
            continue;
        }
        auto keyed = splitKeyed(trimmed(line));
        if (!keyed) {
            continue;
        }
        list.devices_.push_back({std::move(keyed->key), keyed->name});
        ++current->deviceCount;
    }
    if (current) {
        const auto first = list.devices_.begin() + current->firstDevice;
        const auto last = first + current->deviceCount;
        const auto byKey = [](const IdList::Device& a, const IdList::Device& b) {
            return a.key < b.key;
        };
        if (!std::is_sorted(first, last, byKey)) {
            std::stable_sort(first, last, byKey);
        }
    }

    // A later vendor line of the same key replaces the earlier entry, devices and all: keep only
    // the last vendor of each key in the index.
    list.index_.resize(list.vendors_.size());
    for (std::uint32_t i = 0; i < list.index_.size(); ++i) {
        list.index_[i] = i;
    }
    std::stable_sort(list.index_.begin(), list.index_.end(),
                     [&list](std::uint32_t a, std::uint32_t b) {
                         return list.vendors_[a].key < list.vendors_[b].key;
                     });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.index_.size(); ++i) {
        const bool lastOfKey = i + 1 == list.index_.size() ||
                               list.vendors_[list.index_[i + 1]].key !=
                                   list.vendors_[list.index_[i]].key;
        if (lastOfKey) {
            list.index_[kept++] = list.index_[i];
        }
    }
    list.index_.resize(kept);
    return list;
}

IdLists loadIdLists() {
    IdLists lists;
    lists.pci = parseIdList(pciIdListText());
    lists.usb = parseIdList(usbIdListText());
    return lists;
}

std::optional<std::string> lookupIdListName(const IdList& list, std::string_view deviceId) {
    if (!list.isSet() || deviceId.size() < 5) {
        return std::nullopt;
    }
    const IdList::Vendor* vendor = list.findVendor(deviceId.substr(0, 4));
    if (!vendor) {
        return std::nullopt;
    }
    const auto name = list.deviceName(*vendor, deviceId.substr(5));
    if (!name) {
        return std::nullopt;
    }
    return std::string(*name);
}

} // namespace quelbo
