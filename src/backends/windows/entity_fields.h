#pragma once

// Reading the fields of inventory entities and of device entries, which Windows may leave null
// or give another type.

#include "backends/windows/windows_probe.h"

#include <optional>
#include <string>

namespace quelbo {

// The entity's display name; "Unknown" when Windows leaves it null.
inline std::string nameOf(const PnpEntity& entity) {
    return textOf(entity, "Name").value_or("Unknown");
}

} // namespace quelbo
