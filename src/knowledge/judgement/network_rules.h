#pragma once

// Network adapter rules: the macOS driver that supports a wired adapter, chosen by its device
// identifier, and whether an adapter is wireless or wired. Pure functions that never fail.

#include "model/categories.h"
#include "model/records.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quelbo {

// The device identifiers (VVVV-DDDD, upper-case hexadecimal) one macOS driver supports.
struct NetworkDriverList {
    NetworkDriver driver;
    std::span<const std::string_view> deviceIds;
};

// The eleven lists, in the order they are tried. They overlap; the earlier list wins.
std::span<const NetworkDriverList> networkDriverIds();

// The driver of the first list holding the adapter's "Device ID" (exact, case-sensitive), or
// None when the identifier is missing or in no list. There are no lists for wireless adapters.
NetworkDriver networkDriverOf(const NetworkDevice& adapter);

// Whether that driver's own list holds the adapter's "Device ID", whichever list wins.
bool isInDriverList(NetworkDriver driver, const NetworkDevice& adapter);

// "WiFi", "有线网卡" (wired) or "未知". The PCI subclass decides when it is known ("0" Ethernet,
// "128" other network controller); otherwise words in the adapter's name (its key in the
// Network map) do, and where the name has none, the Wi-Fi table knowing its "Device ID".
std::string networkKindLabel(const NetworkDevice& adapter, std::string_view name);

// The PCI subclass of a network controller (class 02) as the decimal text "SubClass" holds,
// read from the class code in Windows' hardware or compatible IDs ("PCI\\VEN_8086&DEV_A0F0&
// CC_028000", "PCI\\CC_0280"), which name the class of every PCI device, driverless ones too.
// None when the IDs carry no class code of a network controller.
std::optional<std::string> networkSubClassOfIds(std::string_view ids);

// Whether an adapter's name is only the class name Windows gives a driverless network
// controller ("Network Controller", "网络控制器" on Chinese Windows), which tells neither wired
// nor wireless.
bool isClassOnlyNetworkName(std::string_view name);

} // namespace quelbo
