#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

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

// Copies every key of `from` into `entry`: a key already there keeps its place and takes the
// new value, a new key goes to the end.
inline void mergeKeys(Json& entry, const Json& from) {
    for (const auto& item : from.items()) {
        entry[item.key()] = item.value();
    }
}

} // namespace quelbo
