#pragma once

// The configuration as OpenCore reads it, written from the plan: for now the config.plist
// fragment a user pastes. Pure functions of the plan; none fails.

#include "knowledge/advice/config_plan.h"

#include <string>

namespace quelbo {

// The OpenCore config.plist fragment in Apple's XML plist form: DeviceProperties → Add keyed by
// the PCI paths (data values), NVRAM → Add → 7C436110-AB2A-4BBB-A880-FE41995C9F82 → boot-args
// (string), PlatformInfo → Generic → SystemProductName (modelForFragment). No serial numbers
// and no kext list; the other NVRAM variables stay in the plan's text, as no source names their
// GUID. An unavailable plan gives an empty dictionary.
std::string configFragment(const ConfigPlan& plan);

} // namespace quelbo
