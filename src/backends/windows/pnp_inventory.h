#pragma once

#include "backends/windows/windows_probe.h"

#include <QCoroTask>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quelbo {

// The phrases by which a driverless device's name reads like a display adapter.
std::span<const std::string_view> videoControllerPhrases();

// The inventory script: every Win32_PnPEntity as a hashtable of the eight inventory keys,
// printed with ConvertTo-Json.
std::string pnpInventoryScript();

// Takes the PnP inventory of the machine: runs the inventory script once and files every entity
// under its device setup class in probe.buckets, giving driverless ("Unknown") devices a class
// of their own where their ID or name tells it, and naming probe.chipset from the platform
// controller's ID. Never throws: a failure ends the inventory where it happened, keeps what was
// filed until then and writes a diagnostic line with the error.
QCoro::Task<void> enumeratePnpDevices(WindowsProbe& probe);

// The class for a device of class "Unknown": "Bluetooth", "Net" or "SDHost" when its device ID
// is in the matching list, "Display" when its name reads like a video controller and its ID is
// a GPU that identification knows, else "Unknown". A missing name matches no phrase.
std::string classifyUnknownDevice(std::optional<std::string_view> name, std::string_view deviceId);

// True when the name contains one of the phrases, letter case aside (ASCII letters).
bool nameMatchesAny(std::span<const std::string_view> phrases, std::string_view name);

} // namespace quelbo
