#pragma once

// The keys under which a device entry carries what identifies and locates it. The probes of
// both back ends write them, the records read them, and the texts are part of every stored
// report, so they are written out once, here.

namespace quelbo::recordkey {

inline constexpr char kBusType[] = "Bus Type";
inline constexpr char kDeviceId[] = "Device ID";
inline constexpr char kSubsystemId[] = "Subsystem ID";
inline constexpr char kDeviceType[] = "Device Type";
inline constexpr char kAcpiPath[] = "ACPI Path";
inline constexpr char kPciPath[] = "PCI Path";
// A network adapter's hardware address, "04:D4:C4:5A:12:34": upper-case hexadecimal pairs.
inline constexpr char kMacAddress[] = "MAC Address";

} // namespace quelbo::recordkey
