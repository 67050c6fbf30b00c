#pragma once

#include "backends/linux/kernel_files.h"
#include "model/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo {

// One PCI function as /sys/bus/pci/devices shows it.
struct PciFunction {
    std::string address;   // "0000:00:1c.4"
    std::string sysfsPath; // "/sys/devices/pci0000:00/0000:00:1c.4", links resolved
    unsigned vendor = 0;
    unsigned device = 0;
    unsigned subsystemVendor = 0;
    unsigned subsystemDevice = 0;
    bool hasSubsystem = false;
    // Base class, subclass and programming interface, as in the "class" file (0x030000).
    std::uint32_t classCode = 0;
    unsigned revision = 0;
    // The bound driver's name, empty when none is bound.
    std::string driver;

    unsigned baseClass() const { return classCode >> 16; }
    unsigned subClass() const { return (classCode >> 8) & 0xFF; }
    // "8086-A370": vendor and device in upper-case hexadecimal, as Windows writes them.
    std::string deviceId() const;
    // "86941043": subsystem device then subsystem vendor, as in Windows' SUBSYS_ part.
    std::string subsystemId() const;
};

// Every PCI function, in address order. Functions whose IDs cannot be read are left out.
std::vector<PciFunction> listPciFunctions(const KernelFiles& files);

// The function whose sysfs folder this is; nothing when it is no PCI function.
std::optional<PciFunction> readPciFunction(const KernelFiles& files, const std::string& sysfsPath);

// True when the last part of a sysfs path is a PCI address ("0000:02:00.0").
bool isPciAddress(std::string_view name);

// The sysfs path of the nearest PCI function at or above a device's sysfs path; nothing when
// the device hangs on no PCI function.
std::optional<std::string> nearestPciFunction(std::string_view sysfsPath);

// The sysfs path of the nearest USB device (a folder with idVendor) at or above the path.
std::optional<std::string> nearestUsbDevice(const KernelFiles& files, std::string_view sysfsPath);

// An ACPI path as the kernel prints it (\_SB_.PCI0.GFX0) in the form Windows location paths
// give (\_SB.PCI0.GFX0): the first segment loses its padding underscore, the others stay as
// they are (XHC_ stays XHC_). Empty for a text that is no ACPI path.
std::string acpiPathFromKernel(std::string_view kernelPath);

// The ACPI path of the device's firmware node, in the program's form.
std::optional<std::string> acpiPathOf(const KernelFiles& files, std::string_view sysfsPath);

// The UEFI device path of the nearest PCI function at or above the device:
// PciRoot(0x<_UID of the host bridge>) and one Pci(0x<device>,0x<function>) per bridge on the
// way down. Nothing when the host bridge's _UID cannot be read: the root is never guessed.
std::optional<std::string> pciPathOf(const KernelFiles& files, std::string_view sysfsPath);

// The device properties a Windows detailed pass adds ("ACPI Path", "PCI Path", "SubClass",
// "Description"), as far as the kernel tells them, for the device at this sysfs path: the PCI
// subclass in decimal for PCI functions, the product string for USB devices.
Json devicePropertiesOf(const KernelFiles& files, const std::string& sysfsPath);

// The last component of a path.
std::string_view baseName(std::string_view path);
// The path without its last component.
std::string_view parentPath(std::string_view path);

} // namespace quelbo
