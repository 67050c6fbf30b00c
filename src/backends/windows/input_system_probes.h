#pragma once

#include "model/json.h"
#include "backends/windows/windows_probe.h"

#include <QCoroTask>

#include <optional>
#include <string>
#include <string_view>

namespace quelbo {

// The probes of the input and system device categories. They read only the PnP buckets of the
// probe (the inventory must have run) and give a JSON object from a device name, made unique
// with uniqueDeviceKey, to the device's DeviceIdInfo, in bucket order. An entity without an
// instance ID is left out: it carries no IDs to report.

// USB: the host controllers (bus PCI) and USB mass storage devices (service USBSTOR) of the
// "USB" bucket; hubs and other USB functions are left out. On the detailed pass each entry also
// holds its device properties. Fails when a property query fails.
QCoro::Task<Json> queryUsb(WindowsProbe& probe);

// System: every device of the "System" bucket, with its device properties on the detailed pass.
// Fails when a property query fails.
QCoro::Task<Json> querySystemDevices(WindowsProbe& probe);

// Biometric: the devices of the "Biometric" bucket on bus ROOT or USB. Runs nothing.
Json queryBiometric(const WindowsProbe& probe);

// SDCard: the devices of the "SDHost" bucket, then those of the "MTD" bucket. Runs nothing.
Json querySdCards(const WindowsProbe& probe);

// Input: one entry per working keyboard or pointing device of the "HIDClass", "Keyboard" and
// "Mouse" buckets. The many HID collections and class devices of one physical device fold into
// the first one met; an I2C HID device described by ACPI is reported as ACPI with its ACPI
// device's name as "Device Type"; USB and HID devices are named from the USB ID list (falling
// back to their own name with a diagnostic line) and carry "Bus Type" USB; PS/2 devices carry
// "Device Type" PS/2. Runs nothing.
Json queryInput(const WindowsProbe& probe);

// The input device type of a driver service: "PS/2" for i8042prt and kbdclass, "USB" for kbdhid,
// mouhid and HidUsb; nothing for other services.
std::optional<std::string_view> inputDeviceTypeOfService(std::string_view service);

} // namespace quelbo
