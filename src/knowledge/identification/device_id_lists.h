#pragma once

// Fixed lists of device identifiers (VVVV-DDDD, upper-case hexadecimal) that name a device's
// kind or the board's chipset. Membership is exact, case-sensitive text equality.

#include <optional>
#include <span>
#include <string_view>

namespace quelbo {

// USB Bluetooth adapters.
std::span<const std::string_view> bluetoothIdList();
// Realtek card readers, USB and PCI Express.
std::span<const std::string_view> cardReaderIdList();
// Wired and wireless network adapters, PCI and USB, each identifier once.
std::span<const std::string_view> networkIdList();

struct ChipsetRow {
    std::string_view deviceId;
    std::string_view name;
};
// Platform controller IDs and the chipset each names; every key distinct.
std::span<const ChipsetRow> chipsetTable();

bool isBluetoothId(std::string_view deviceId);
bool isCardReaderId(std::string_view deviceId);
bool isNetworkId(std::string_view deviceId);
// The chipset name of a platform controller ID, if the table has it.
std::optional<std::string_view> chipsetNameOf(std::string_view deviceId);

} // namespace quelbo
