#pragma once

// Where this machine's firmware puts the devices the SSDTs name, as the detection found them:
// the ACPI paths of the LPC bridge, the embedded controller, the real-time clock, the AWAC
// clock, the USB controller, the graphics adapters. Read from the snapshot and the detection's
// device maps (its "System" map holds the chipset's and the firmware's own devices); a path the
// detection did not read stays empty, and the tables then use the platform's usual one.

#include "model/json.h"
#include "model/records.h"

#include <string>

namespace quelbo {

struct AcpiFacts {
    // The "System" map was part of the detection, so a device missing from it is absent.
    bool systemDevicesRead = false;
    std::string pciRoot;      // "\_SB.PCI0"
    std::string lpc;          // the LPC (ISA) bridge, PCI 00:1F.0 on Intel, 00:14.3 on AMD
    std::string ec;           // the real embedded controller, PNP0C09
    std::string rtc;          // the real-time clock, PNP0B00
    std::string awac;         // the AWAC clock, ACPI000E
    std::string xhci;         // the first USB 3 (xHCI) controller
    std::string igpu;         // the processor's graphics
    std::string igpuDeviceId; // its device ID ("8086-9B41")
};

AcpiFacts acpiFactsOf(const SystemSnapshot& snapshot, const Json& deviceMaps);

} // namespace quelbo
