#pragma once

// Reading the fields of inventory entities and of device entries, which Windows may leave null
// or give another type.

#include "probes/windows_probe.h"

#include <optional>
#include <string>

namespace quelbo {

// A text property of an entity or an entry; nothing when it is missing, null or no text.
inline std::optional<std::string> textOf(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

// The entity's display name; "Unknown" when Windows leaves it null.
inline std::string nameOf(const PnpEntity& entity) {
    return textOf(entity, "Name").value_or("Unknown");
}

} // namespace quelbo
