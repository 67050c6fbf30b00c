#include "knowledge/identification/id_lists.h"

#include "model/text.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace quelbo {

namespace {

unsigned char upper(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// The first four characters, big-endian and zero-padded, so that integer order is the
// lexicographic order of the texts (texts hold no NUL characters; equal packs are resolved by
// a full comparison anyway).
template <typename Transform> std::uint32_t pack(std::string_view text, Transform transform) {
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        packed <<= 8;
        if (i < text.size()) {
            packed |= transform(text[i]);
        }
    }
    return packed;
}

// Orders a stored key by its upper-case form against a query taken as it is.
int compareUpperTo(std::string_view stored, std::string_view query) {
    const std::size_t common = std::min(stored.size(), query.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char s = upper(stored[i]);
        const auto q = static_cast<unsigned char>(query[i]);
        if (s != q) {
            return s < q ? -1 : 1;
        }
    }
    return stored.size() < query.size() ? -1 : (stored.size() > query.size() ? 1 : 0);
}

// Orders two stored keys by their upper-case forms.
bool upperLess(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (upper(a[i]) != upper(b[i])) {
            return upper(a[i]) < upper(b[i]);
        }
    }
    return a.size() < b.size();
}

} // namespace

std::uint32_t IdList::packedKeyAt(std::uint32_t keyOffset) const {
    // Every stored key ends at a blank of its line.
    std::uint32_t packed = 0;
    std::size_t length = 0;
    for (; length < 4 && text_[keyOffset + length] != ' '; ++length) {
        packed = packed << 8 | upper(text_[keyOffset + length]);
    }
    return length == 4 ? packed : packed << (8 * (4 - length));
}

std::string_view IdList::key(const Line& line) const {
    const std::string_view rest = text_.substr(line.keyOffset);
    return rest.substr(0, rest.find(' '));
}

std::string_view IdList::name(const Line& line, bool trimEnd) const {
    std::string_view rest = text_.substr(line.keyOffset);
    rest = rest.substr(0, rest.find('\n'));
    // The key ends at the first blank, which the parse made sure the line has.
    std::size_t start = rest.find(' ');
    while (start < rest.size() && (rest[start] == ' ' || rest[start] == '\t')) {
        ++start;
    }
    rest.remove_prefix(std::min(start, rest.size()));
    if (trimEnd) {
        while (!rest.empty() && isAsciiSpace(rest.back())) {
            rest.remove_suffix(1);
        }
    }
    return rest;
}

bool IdList::keyLess(const Line& a, const Line& b) const {
    if (a.packedKey != b.packedKey) {
        return a.packedKey < b.packedKey;
    }
    return upperLess(key(a), key(b));
}

int IdList::compareKey(const Line& line, std::uint32_t packedQuery, std::string_view query) const {
    if (line.packedKey != packedQuery) {
        return line.packedKey < packedQuery ? -1 : 1;
    }
    return compareUpperTo(key(line), query);
}

const IdList::Vendor* IdList::findVendor(std::string_view vendorKey) const {
    const std::uint32_t packed =
        pack(vendorKey, [](char c) { return static_cast<unsigned char>(c); });
    const auto found =
        std::lower_bound(index_.begin(), index_.end(), vendorKey,
                         [&](std::uint32_t position, std::string_view query) {
                             return compareKey(vendors_[position].line, packed, query) < 0;
                         });
    if (found == index_.end() || compareKey(vendors_[*found].line, packed, vendorKey) != 0) {
        return nullptr;
    }
    return &vendors_[*found];
}

std::pair<std::size_t, std::size_t> IdList::deviceRange(const Vendor& vendor) const {
    const Vendor* next = &vendor + 1;
    const Vendor* const endOfVendors = vendors_.data() + vendors_.size();
    return {vendor.firstDevice, next == endOfVendors ? devices_.size() : next->firstDevice};
}

std::optional<std::string_view> IdList::vendorName(std::string_view vendorKey) const {
    const Vendor* vendor = findVendor(vendorKey);
    if (!vendor) {
        return std::nullopt;
    }
    return name(vendor->line, false);
}

std::optional<std::string_view> IdList::deviceName(std::string_view vendorKey,
                                                   std::string_view deviceKey) const {
    const Vendor* vendor = findVendor(vendorKey);
    if (!vendor) {
        return std::nullopt;
    }
    const std::uint32_t packed =
        pack(deviceKey, [](char c) { return static_cast<unsigned char>(c); });
    const auto [firstPosition, endPosition] = deviceRange(*vendor);
    const auto first = devices_.begin() + static_cast<std::ptrdiff_t>(firstPosition);
    const auto last = devices_.begin() + static_cast<std::ptrdiff_t>(endPosition);
    // Equal keys keep their text order, so the last of them is the line that holds.
    const auto after =
        std::upper_bound(first, last, deviceKey, [&](std::string_view query, std::uint32_t device) {
            return compareKey(deviceLine(device), packed, query) > 0;
        });
    if (after == first || compareKey(deviceLine(*std::prev(after)), packed, deviceKey) != 0) {
        return std::nullopt;
    }
    return name(deviceLine(*std::prev(after)), true);
}

std::size_t IdList::deviceCount() const {
    std::size_t count = 0;
    for (const std::uint32_t position : index_) {
        const Vendor& vendor = vendors_[position];
        const auto [firstPosition, endPosition] = deviceRange(vendor);
        const auto first = devices_.begin() + static_cast<std::ptrdiff_t>(firstPosition);
        const auto last = devices_.begin() + static_cast<std::ptrdiff_t>(endPosition);
        for (auto device = first; device != last; ++device) {
            if (std::next(device) == last ||
                keyLess(deviceLine(*device), deviceLine(*std::next(device)))) {
                ++count;
            }
        }
    }
    return count;
}

IdList parseIdList(std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("ID list text larger than 4 GiB");
    }
    IdList list;
    list.set_ = true;
    list.text_ = text;
    // Published lists have a device line every 35 characters or so and far fewer vendors;
    // reserving generously costs nothing until the memory is touched.
    list.devices_.reserve(text.size() / 24);
    list.vendors_.reserve(text.size() / 128);

    // A line's key is the text before its first blank; a line without a blank has none. Keys
    // are a few characters long, so a plain loop beats a library search here.
    const auto keyLength = [](std::string_view line) -> std::optional<std::size_t> {
        std::size_t blank = 0;
        while (blank < line.size() && line[blank] != ' ') {
            ++blank;
        }
        if (blank == line.size()) {
            return std::nullopt;
        }
        return blank;
    };
    const auto offsetOf = [&text](std::string_view line) {
        return static_cast<std::uint32_t>(line.data() - text.data());
    };
    // The current vendor's devices go in key order when it ends. Published lists are nearly
    // always sorted already, which the parse notices as it goes, comparing each device's key
    // with the one before; only a vendor found out of order is sorted.
    const auto byKey = [&list](std::uint32_t a, std::uint32_t b) {
        return list.keyLess(list.deviceLine(a), list.deviceLine(b));
    };
    bool inOrder = true;
    IdList::Line previous{};
    const auto finishVendor = [&list, &byKey, &inOrder]() {
        if (!inOrder) {
            const auto first = list.devices_.begin() + list.vendors_.back().firstDevice;
            std::stable_sort(first, list.devices_.end(), byKey);
        }
        inOrder = true;
    };

    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::size_t current = kNone;
    const char* position = text.data();
    const char* const end = text.data() + text.size();
    while (position < end) {
        const auto* feed = static_cast<const char*>(
            std::memchr(position, '\n', static_cast<std::size_t>(end - position)));
        const char* const lineEnd = feed ? feed : end;
        std::string_view line(position, static_cast<std::size_t>(lineEnd - position));
        position = feed ? feed + 1 : end;

        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() != '\t') {
            if (isAsciiSpace(line.front()) && std::all_of(line.begin(), line.end(), isAsciiSpace)) {
                continue;
            }
            // A vendor line, or a section header such as "C 03  Display controller". Without a
            // blank it is skipped and the current vendor stays.
            const auto length = keyLength(line);
            if (!length) {
                continue;
            }
            const IdList::Line entry{offsetOf(line), pack(line.substr(0, *length), upper)};
            if (current != kNone) {
                finishVendor();
            }
            current = list.vendors_.size();
            list.vendors_.push_back({entry, static_cast<std::uint32_t>(list.devices_.size())});
            continue;
        }
        if (line.size() > 1 && line[1] == '\t') {
            continue; // subsystems, programming interfaces, protocols
        }
        if (current == kNone) {
            continue;
        }
        // A device line, trimmed at both ends (which also skips a line of white space only).
        while (!line.empty() && isAsciiSpace(line.front())) {
            line.remove_prefix(1);
        }
        while (!line.empty() && isAsciiSpace(line.back())) {
            line.remove_suffix(1);
        }
        const auto length = keyLength(line);
        if (!length) {
            continue;
        }
        const IdList::Line device{offsetOf(line), pack(line.substr(0, *length), upper)};
        if (inOrder && list.devices_.size() > list.vendors_.back().firstDevice) {
            inOrder = !list.keyLess(device, previous);
        }
        previous = device;
        list.devices_.push_back(device.keyOffset);
    }
    if (current != kNone) {
        finishVendor();
    }

    // A later vendor line of the same key replaces the earlier entry, devices and all: only the
    // last vendor of each key goes into the index.
    list.index_.resize(list.vendors_.size());
    for (std::uint32_t i = 0; i < list.index_.size(); ++i) {
        list.index_[i] = i;
    }
    const auto vendorLess = [&list](std::uint32_t a, std::uint32_t b) {
        return list.keyLess(list.vendors_[a].line, list.vendors_[b].line);
    };
    if (!std::is_sorted(list.index_.begin(), list.index_.end(), vendorLess)) {
        std::stable_sort(list.index_.begin(), list.index_.end(), vendorLess);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.index_.size(); ++i) {
        if (i + 1 == list.index_.size() || vendorLess(list.index_[i], list.index_[i + 1])) {
            list.index_[kept++] = list.index_[i];
        }
    }
    list.index_.resize(kept);
    return list;
}

const IdList& pciIdList() {
    static const IdList list = parseIdList(pciIdListText());
    return list;
}

const IdList& usbIdList() {
    static const IdList list = parseIdList(usbIdListText());
    return list;
}

std::optional<std::string> lookupIdListName(const IdList& list, std::string_view deviceId) {
    if (!list.isSet() || deviceId.size() < 5) {
        return std::nullopt;
    }
    const auto name = list.deviceName(deviceId.substr(0, 4), deviceId.substr(5));
    if (!name) {
        return std::nullopt;
    }
    return std::string(*name);
}

} // namespace quelbo
