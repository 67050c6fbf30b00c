#pragma once

#include "model/json.h"
#include "backends/windows/windows_probe.h"

#include <QCoroTask>

#include <string_view>

namespace quelbo {

// The probes of the firmware settings SecureBoot, CSM, AHCI and HPET. The first three read the
// registry through PowerShell and give a flag; every failure of theirs gives false (a failed
// query and a setting that is off look alike) with one diagnostic line carrying the error.

// SecureBoot: true when UEFISecureBootEnabled under the SecureBoot\State key is 1.
QCoro::Task<Json> querySecureBoot(WindowsProbe& probe);

// CSM: true unless the boot options (SystemStartOptions of ControlSet001) hold NOVGA.
QCoro::Task<Json> queryCsm(WindowsProbe& probe);

// AHCI: true when the storahci service starts at boot ("Start" is the number 0).
QCoro::Task<Json> queryAhci(WindowsProbe& probe);

// HPET: the first "System" entity whose PNPDeviceID holds PNP0103, as {"Name", then the device
// properties ("ACPI Path", "PCI Path", "SubClass", "Description")}, queried on both passes.
// "Description" is the entity's own Description; when that is null the bus-reported
// description stays. No such entity gives {}. An error of the property query is not caught and
// fails the category.
QCoro::Task<Json> queryHpet(WindowsProbe& probe);

// The script texts, for tests and the stand-in PowerShell.
std::string_view secureBootScript();
std::string_view csmScript();
std::string_view ahciScript();

} // namespace quelbo
