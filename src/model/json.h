#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace quelbo {

// Key order is part of every JSON form the program writes (records, cache, report files), so
// all JSON is insertion-ordered.
using Json = nlohmann::ordered_json;

// The value of a key of an object, or nullptr when it is missing or null.
inline const Json* presentValue(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// A text value of an object; nothing when it is missing, null or of another type.
inline std::optional<std::string> textOf(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

// The key under which the next device of this name goes into a result map: the name itself, or
// the name followed by a backslash, an underscore and the first counter from 1 that the map
// lacks. Does not insert.
inline std::string uniqueDeviceKey(std::string_view name, const Json& resultMap) {
    std::string key(name);
    for (int counter = 1; resultMap.contains(key); ++counter) {
        key = std::string(name) + "\\_" + std::to_string(counter);
    }
    return key;
}

// Copies every key of `from` into `entry`: a key already there keeps its place and takes the
// new value, a new key goes to the end.
inline void mergeKeys(Json& entry, const Json& from) {
    for (const auto& item : from.items()) {
        entry[item.key()] = item.value();
    }
}

} // namespace quelbo
