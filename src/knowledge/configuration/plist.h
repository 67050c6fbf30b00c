#pragma once

// A property list as OpenCore reads config.plist: dictionaries keep the order their keys were
// added in (OpenCore's own sample is ordered like its schema, and a user comparing the two reads
// them side by side), and the XML form is Apple's, indented with tabs; an empty dictionary or
// array is written as its opening and closing tags, as the config.plist fragment users paste
// has always had them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quelbo {

struct PlistValue;
using PlistArray = std::vector<PlistValue>;
using PlistDict = std::vector<std::pair<std::string, PlistValue>>;

// Bytes of a <data> value.
struct PlistData {
    std::vector<std::uint8_t> bytes;
    bool operator==(const PlistData&) const = default;
};

struct PlistValue {
    std::variant<bool, std::int64_t, std::string, PlistData, PlistArray, PlistDict> value;

    PlistValue() : value(PlistDict{}) {}
    PlistValue(bool b) : value(b) {}
    PlistValue(int i) : value(std::int64_t{i}) {}
    PlistValue(std::int64_t i) : value(i) {}
    PlistValue(const char* s) : value(std::string(s)) {}
    PlistValue(std::string s) : value(std::move(s)) {}
    PlistValue(PlistData d) : value(std::move(d)) {}
    PlistValue(PlistArray a) : value(std::move(a)) {}
    PlistValue(PlistDict d) : value(std::move(d)) {}

    bool operator==(const PlistValue&) const = default;
};

// Data from hexadecimal digits as config.plist values are quoted ("0900A53E"); blanks between
// the digits are allowed. Throws std::invalid_argument on anything else, as a table typo must
// never reach a user's configuration.
PlistData plistDataOfHex(std::string_view hex);

// The value under a key of a dictionary, or null. `path` is "/"-separated ("Kernel/Quirks").
PlistValue* plistFind(PlistValue& root, std::string_view path);
const PlistValue* plistFind(const PlistValue& root, std::string_view path);

// Sets the value of an existing key below `path`, or adds the key at the end of that dictionary.
// Throws std::logic_error when `path` names no dictionary.
void plistSet(PlistValue& root, std::string_view path, std::string_view key, PlistValue value);

// The whole document in Apple's XML plist form, UTF-8, ending in a line feed. Keys and strings
// are escaped (& < > " ').
std::string plistXml(const PlistValue& root);

} // namespace quelbo
