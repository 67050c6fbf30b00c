// Wired network adapters by the macOS driver that supports them, one device identifier per
// line. The lists overlap (several Intel controllers are claimed by two drivers); the order of
// kNetworkDriverIds decides which driver is named, and the shared identifiers stay in both lists
// so that each list reads as its driver's own.

#include "knowledge/judgement/network_rules.h"

namespace quelbo {
namespace {

// Intel 82575/82576/82580/I210/I211/I350 gigabit controllers.
constexpr std::string_view kAppleIGBIds[] = {
    "8086-034A", "8086-0438", "8086-043C", "8086-0440", "8086-10A7", "8086-10A9", "8086-10C9",
    "8086-10D6", "8086-10E6", "8086-10E7", "8086-10E8", "8086-150A", "8086-150D", "8086-150E",
    "8086-150F", "8086-1510", "8086-1511", "8086-1516", "8086-1518", "8086-1521", "8086-1522",
    "8086-1523", "8086-1524", "8086-1526", "8086-1527", "8086-1533", "8086-1534", "8086-1535",
    "8086-1536", "8086-1537", "8086-1538", "8086-1539", "8086-1546", "8086-157B", "8086-157C",
    "8086-1F40", "8086-1F41", "8086-1F45",
};

// Intel I225/I226 2.5 gigabit controllers.
constexpr std::string_view kAppleIGCIds[] = {
    "8086-3102", "8086-125B", "8086-125C", "8086-125D", "8086-15F2", "8086-15F3", "8086-15F8",
};

// Realtek fast Ethernet.
constexpr std::string_view kRealtekRTL8100Ids[] = {
    "10EC-8136",
};

// Realtek gigabit Ethernet (D-Link 1186 sells the same chip).
constexpr std::string_view kRealtekRTL8111Ids[] = {
    "10EC-8168",
    "10EC-2502",
    "10EC-2600",
    "1186-8168",
};

// Intel PCIe gigabit controllers and the PCH-integrated I217 to I219.
constexpr std::string_view kAppleIntelE1000eIds[] = {
    "8086-15B9", "8086-15D5", "8086-15D6", "8086-15D7", "8086-15D8", "8086-15B7", "8086-15B8",
    "8086-156F", "8086-1570", "8086-153A", "8086-153B", "8086-1559", "8086-155A", "8086-15A0",
    "8086-15A1", "8086-15A2", "8086-15A3", "8086-1096", "8086-1098", "8086-10BA", "8086-10BB",
    "8086-10CC", "8086-10CD", "8086-10CE", "8086-10DE", "8086-10DF", "8086-1525", "8086-1501",
    "8086-1049", "8086-104A", "8086-104B", "8086-104C", "8086-104D", "8086-10C4", "8086-10C5",
    "8086-10BD", "8086-10BF", "8086-10C0", "8086-10C2", "8086-10C3", "8086-10CB", "8086-10E5",
    "8086-10F5", "8086-294C", "8086-105E", "8086-105F", "8086-1060", "8086-10A4", "8086-10A5",
    "8086-10BC", "8086-10D5", "8086-10D9", "8086-10DA", "8086-107D", "8086-107E", "8086-107F",
    "8086-10B9", "8086-108B", "8086-108C", "8086-109A", "8086-10D3", "8086-10EA", "8086-10EB",
    "8086-10EF", "8086-10F0", "8086-1502", "8086-1503", "8086-150C",
};

// Qualcomm Atheros AR81xx gigabit.
constexpr std::string_view kAtherosL1cEthernetIds[] = {
    "1969-1063", "1969-1073", "1969-1083", "1969-1062", "1969-2060", "1969-2062",
};

// Qualcomm Atheros Killer E2200 and later.
constexpr std::string_view kAtherosE2200EthernetIds[] = {
    "1969-1090", "1969-1091", "1969-10A0", "1969-10A1", "1969-E091", "1969-E0A1", "1969-E0B1",
};

// Broadcom NetXtreme gigabit.
constexpr std::string_view kBCM5722DIds[] = {
    "14E4-165A", "14E4-167A", "14E4-1672", "14E4-167B", "14E4-1673", "14E4-169B",
    "14E4-1693", "14E4-1712", "14E4-1713", "14E4-1691", "14E4-1698", "14E4-16B5",
    "14E4-16B1", "14E4-1692", "14E4-1600", "14E4-1681", "14E4-1680",
};

// Intel PCH-integrated gigabit (I217, I218, I219).
constexpr std::string_view kIntelMausiIds[] = {
    "8086-10EA", "8086-10EB", "8086-10EF", "8086-10F0", "8086-1502", "8086-1503", "8086-153A",
    "8086-153B", "8086-155A", "8086-1559", "8086-15A0", "8086-15A1", "8086-15A2", "8086-15A3",
    "8086-156F", "8086-1570", "8086-15B7", "8086-15B8", "8086-15D7", "8086-15D8", "8086-15E3",
    "8086-15D6", "8086-15BD", "8086-15BE", "8086-15BB", "8086-15BC", "8086-15DF", "8086-15E0",
    "8086-15E1", "8086-15E2", "8086-15B9", "8086-15F2", "8086-15F3", "8086-0D4E", "8086-0D4F",
    "8086-0D4C", "8086-0D4D", "8086-0D53", "8086-0D55", "8086-0DC5", "8086-0DC6", "8086-0DC7",
    "8086-0DC8", "8086-15F4", "8086-15F5", "8086-15F9", "8086-15FA", "8086-15FB", "8086-15FC",
    "8086-1A1C", "8086-1A1D", "8086-1A1E", "8086-1A1F", "8086-550A", "8086-550B", "8086-550C",
    "8086-550D", "8086-550E", "8086-550F", "8086-5510", "8086-5511",
};

// Realtek RTL8125 2.5 gigabit.
constexpr std::string_view kLucyRTL8125EthernetIds[] = {
    "10EC-3000",
    "10EC-8125",
    "1186-8125",
};

// Intel 10 gigabit controllers.
constexpr std::string_view kIntelLucyIds[] = {
    "8086-10B6", "8086-10C6", "8086-10C7", "8086-10C8", "8086-10DB", "8086-10DD", "8086-10E1",
    "8086-10EC", "8086-10F1", "8086-10F7", "8086-10F8", "8086-10F9", "8086-10FB", "8086-10FC",
    "8086-1507", "8086-1508", "8086-150B", "8086-1514", "8086-1517", "8086-151C", "8086-1528",
    "8086-1529", "8086-152A", "8086-154A", "8086-154D", "8086-154F", "8086-1557", "8086-1558",
    "8086-1560", "8086-1563", "8086-15AA", "8086-15AB", "8086-15AC", "8086-15AD", "8086-15AE",
    "8086-15B0", "8086-15C2", "8086-15C3", "8086-15C4", "8086-15C6", "8086-15C7", "8086-15C8",
    "8086-15CE", "8086-15D1", "8086-15E4", "8086-15E5",
};

constexpr NetworkDriverList kNetworkDriverIds[] = {
    {NetworkDriver::AppleIGB, kAppleIGBIds},
    {NetworkDriver::AppleIGC, kAppleIGCIds},
    {NetworkDriver::RealtekRTL8100, kRealtekRTL8100Ids},
    {NetworkDriver::RealtekRTL8111, kRealtekRTL8111Ids},
    {NetworkDriver::AppleIntelE1000e, kAppleIntelE1000eIds},
    {NetworkDriver::AtherosL1cEthernet, kAtherosL1cEthernetIds},
    {NetworkDriver::AtherosE2200Ethernet, kAtherosE2200EthernetIds},
    {NetworkDriver::BCM5722D, kBCM5722DIds},
    {NetworkDriver::IntelMausi, kIntelMausiIds},
    {NetworkDriver::LucyRTL8125Ethernet, kLucyRTL8125EthernetIds},
    {NetworkDriver::IntelLucy, kIntelLucyIds},
};

} // namespace

std::span<const NetworkDriverList> networkDriverIds() {
    return kNetworkDriverIds;
}

} // namespace quelbo
