#pragma once

#include "model/json.h"

#include <string>
#include <string_view>

namespace quelbo {

// What a device instance ID says about its device: "Bus Type" (the enumerator), and either
// "Device ID" (vendor and device as VVVV-DDDD) or "Device" (a device part without a vendor
// pair, such as PNP0103 or ELAN0732), plus "Subsystem ID" where the ID has one. The probes add
// their own keys to their copy, which then becomes the per-device entry of a category result.
using DeviceIdInfo = Json;

// Parses a PNPDeviceID such as PCI\VEN_8086&DEV_A370&SUBSYS_00000000&REV_10\3&1&0&A3. Letter
// case stays as Windows gives it and digits are not checked. Never fails.
DeviceIdInfo parseDeviceId(std::string_view instanceId);

// The UEFI device path of a location path such as PCIROOT(0)#PCI(1C04)#PCI(0000), here
// PciRoot(0x0)/Pci(0x1c,0x4)/Pci(0x0,0x0); items other than PCIROOT and PCI are left out, and a
// missing root is taken as PciRoot(0x0). Throws std::invalid_argument when a PCI item's number
// is not hexadecimal (or a number does not fit in 64 bits), or when PCIROOT follows a PCI item.
std::string pciPathFromLocation(std::string_view locationPath);

// The ACPI name path of a location path such as ACPI(_SB_)#ACPI(PCI0)#ACPI(GFX0), here
// \_SB.PCI0.GFX0. Never fails.
std::string acpiPathFromLocation(std::string_view locationPath);

} // namespace quelbo
