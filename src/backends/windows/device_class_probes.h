#pragma once

#include "backends/windows/powershell_runner.h"
#include "backends/windows/windows_probe.h"
#include "model/json.h"

#include <QCoroTask>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quelbo {

// The probes of the device classes GPU, Audio, Network, Bluetooth and DiskController. They list
// no devices themselves: each reads the PnP buckets that the inventory filled, keeps the
// entities that matter, turns each PNPDeviceID into a DeviceIdInfo, adds what it knows and
// gives a map from a unique device name (uniqueDeviceKey) to that entry, in bucket order.
//
// Devices are handled one after another, each per-device query awaited before the next one
// starts. The property query (queryDeviceProperties) runs on the detailed pass only; an error
// of it is not caught and fails the whole category. Every other per-device query only leaves
// keys out when it fails.

// GPU, over the bucket "Display": PCI adapters only. Each entry holds the parsed IDs without
// "Bus Type", the identification of the GpuIdentifier ("Manufacturer", "Codename",
// "Device ID", "Device Type"), the device properties (detailed pass), "Bar Type" and
// "Above4GDecode" ("1" or "0"). An adapter without a usable name is named from the PCI ID list,
// else "Unknown".
QCoro::Task<Json> queryGpus(WindowsProbe& probe);

// Audio, over the buckets "AudioEndpoint" and "MEDIA": the HD-Audio, USB and ACP codecs of
// vendors other than Intel, AMD and NVIDIA (whose codecs are display audio). Each codec gets
// "Audio Endpoints", the names of the endpoints whose parent it is ("[Speakers, Microphone]"),
// and on the detailed pass the device properties of its own parent, the audio controller.
QCoro::Task<Json> queryAudio(WindowsProbe& probe);

// Network, over the bucket "Net": PCI adapters (with the device properties on the detailed
// pass) and USB adapters (as parsed); virtual adapters of every other bus are left out. On the
// detailed pass each adapter that Windows lists as a physical adapter with a hardware address
// also gets "MAC Address" (the bootloader's ROM is the built-in Ethernet adapter's).
QCoro::Task<Json> queryNetwork(WindowsProbe& probe);

// The hardware addresses of the physical network adapters, by upper-case instance ID, each in
// upper case with colons ("04:D4:C4:5A:12:34"), from what networkAddressesScript printed.
// Entries without a well-formed six-byte address are left out; a non-zero exit code gives
// nothing. Throws on output that starts as JSON and is none.
std::map<std::string, std::string> readNetworkAddresses(const RunResult& result);

// The script of the adapters' hardware addresses (Win32_NetworkAdapter).
std::string_view networkAddressesScript();

// Bluetooth, over the bucket "Bluetooth": USB radios only, with the device properties on the
// detailed pass.
QCoro::Task<Json> queryBluetooth(WindowsProbe& probe);

// DiskController, over the buckets "HDC" and then "SCSIAdapter": PCI (and "VID") controllers
// other than SD and MMC card readers, named from the PCI ID list where it knows them, with the
// device properties on the detailed pass.
QCoro::Task<Json> queryDiskControllers(WindowsProbe& probe);

// The PCI BAR types of a device (DEVPKEY_PciDevice_BarTypes) as PowerShell prints them, without
// surrounding white space; nothing when the run fails or ends with a non-zero exit code.
// Never throws.
QCoro::Task<std::optional<std::string>>
queryBarTypes(PowerShellRunner& powerShell, DiagnosticLog& diagnostics, std::string instanceId);

// The memory ranges (Win32_DeviceMemoryAddress) of the display adapter with this instance ID,
// always as a JSON array: PowerShell's bare object for a single range becomes a list of one.
// Nothing when the run ends with a non-zero exit code or prints nothing (no such adapter); the
// empty list, with a diagnostic line naming the failure, when the run cannot start or its
// output is not JSON of ranges. Never throws.
QCoro::Task<std::optional<Json>> queryDeviceMemoryAddresses(PowerShellRunner& powerShell,
                                                            DiagnosticLog& diagnostics,
                                                            std::string instanceId);

// True when a range's "StartingAddress" or "EndingAddress" is an integer above 4294967295
// (FFFFFFFF). A single range map counts as a list of one; values that are missing or not
// integers, and elements that are not maps, are ignored.
bool hasMemoryAbove4G(const Json& ranges);

// The script texts, for tests and the stand-in PowerShell. The instance ID goes in as a
// PowerShell single-quoted literal (powerShellLiteral).
std::string barTypesScript(std::string_view instanceId);
std::string deviceMemoryAddressesScript(std::string_view instanceId);

} // namespace quelbo
