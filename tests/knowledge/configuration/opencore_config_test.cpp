#include "knowledge/configuration/opencore_config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quelbo {
namespace {

ConfigPlan planFor(PlanPlatform platform, bool laptop, bool amd = false) {
    ConfigPlan plan;
    plan.available = true;
    plan.smbios.push_back({"iMac20,1", "", "", false});
    plan.kexts.push_back({"Lilu", "", "", false});
    plan.kexts.push_back({"VoodooPS2Controller", "", "", false});
    plan.kexts.push_back({"VirtualSMC", "", "", false});
    plan.target = {.platform = platform,
                   .laptop = laptop,
                   .amd = amd,
                   .cores = 8,
                   .threads = 16,
                   .firstRelease = "11"};
    return plan;
}

const PlistValue& at(const PlistValue& root, const std::string& path) {
    const PlistValue* value = plistFind(root, path);
    if (value == nullptr) {
        throw std::runtime_error("missing " + path);
    }
    return *value;
}

bool flag(const PlistValue& root, const std::string& path) {
    return std::get<bool>(at(root, path).value);
}

// The guide's tables per platform (opencore-config-by-platform.md §2b, §4c, §4d, §8), read back
// from the written configuration.
TEST(OpenCoreConfigTest, TakesEachPlatformsColumnOfTheGuide) {
    const struct {
        const char* what;
        ConfigPlan plan;
        bool devirtualiseMmio, writeUnprotector, rebuildMemoryMap, setupVirtualMap;
        bool xcpmCfgLock, currentCpuInfo, dummyPowerManagement, flexRatio, releaseUsb;
    } cases[] = {
        {"Comet Lake desktop", planFor(PlanPlatform::CometLake, false), true, false, true, false,
         true, false, false, false, false},
        {"Haswell desktop", planFor(PlanPlatform::Haswell, false), false, true, false, true, true,
         false, false, true, false},
        {"Ryzen", planFor(PlanPlatform::AmdZen, false, true), false, false, true, true, false, true,
         true, false, false},
        {"Ice Lake laptop", planFor(PlanPlatform::IceLake, true), true, false, true, false, true,
         false, false, false, true},
    };
    for (const auto& c : cases) {
        const OpenCoreConfig config = buildOpenCoreConfig(c.plan, SystemSnapshot{}, SsdtSet{}, {});
        const PlistValue& r = config.root;
        EXPECT_EQ(flag(r, "Booter/Quirks/DevirtualiseMmio"), c.devirtualiseMmio) << c.what;
        EXPECT_EQ(flag(r, "Booter/Quirks/EnableWriteUnprotector"), c.writeUnprotector) << c.what;
        EXPECT_EQ(flag(r, "Booter/Quirks/RebuildAppleMemoryMap"), c.rebuildMemoryMap) << c.what;
        EXPECT_EQ(flag(r, "Booter/Quirks/SyncRuntimePermissions"), c.rebuildMemoryMap) << c.what;
        EXPECT_EQ(flag(r, "Booter/Quirks/SetupVirtualMap"), c.setupVirtualMap) << c.what;
        EXPECT_EQ(flag(r, "Kernel/Quirks/AppleXcpmCfgLock"), c.xcpmCfgLock) << c.what;
        EXPECT_EQ(flag(r, "Kernel/Quirks/ProvideCurrentCpuInfo"), c.currentCpuInfo) << c.what;
        EXPECT_EQ(flag(r, "Kernel/Emulate/DummyPowerManagement"), c.dummyPowerManagement) << c.what;
        EXPECT_EQ(flag(r, "UEFI/Quirks/IgnoreInvalidFlexRatio"), c.flexRatio) << c.what;
        EXPECT_EQ(flag(r, "UEFI/Quirks/ReleaseUsbOwnership"), c.releaseUsb) << c.what;
        // What every page sets alike.
        EXPECT_TRUE(flag(r, "Kernel/Quirks/PanicNoKextDump")) << c.what;
        EXPECT_EQ(std::get<std::string>(at(r, "Misc/Security/Vault").value), "Optional") << c.what;
        EXPECT_EQ(std::get<std::int64_t>(at(r, "Misc/Security/ScanPolicy").value), 0) << c.what;
        EXPECT_EQ(std::get<std::string>(at(r, "PlatformInfo/Generic/SystemProductName").value),
                  "iMac20,1")
            << c.what;
    }
}

// Parents before plugins: Lilu, then VirtualSMC, then the PS/2 controller and its plugins.
TEST(OpenCoreConfigTest, LoadsKextsAfterTheirParents) {
    const OpenCoreConfig config = buildOpenCoreConfig(planFor(PlanPlatform::CometLake, true),
                                                      SystemSnapshot{}, SsdtSet{}, {});
    std::vector<std::string> order;
    for (const KextEntry& kext : config.kexts) {
        order.push_back(kext.bundlePath);
    }
    EXPECT_EQ(order, (std::vector<std::string>{
                         "Lilu.kext", "VirtualSMC.kext", "VoodooPS2Controller.kext",
                         "VoodooPS2Controller.kext/Contents/PlugIns/VoodooPS2Keyboard.kext",
                         "VoodooPS2Controller.kext/Contents/PlugIns/VoodooPS2Mouse.kext",
                         "VoodooPS2Controller.kext/Contents/PlugIns/VoodooPS2Trackpad.kext",
                         "VoodooPS2Controller.kext/Contents/PlugIns/VoodooInput.kext"}));
}

// The plan's CPUID spoof and core-layout lines become Kernel → Emulate and Quirks values.
TEST(OpenCoreConfigTest, CarriesThePlansProcessorLinesOver) {
    ConfigPlan plan = planFor(PlanPlatform::CometLake, true);
    plan.quirks.push_back(
        {std::string(kPlanCpuid1Data) + "EC060800000000000000000000000000", "", "", false});
    plan.quirks.push_back({std::string(kPlanProvideCurrentCpuInfo), "", "", false});
    const OpenCoreConfig config = buildOpenCoreConfig(plan, SystemSnapshot{}, SsdtSet{}, {});
    EXPECT_EQ(std::get<PlistData>(at(config.root, "Kernel/Emulate/Cpuid1Data").value),
              plistDataOfHex("EC060800000000000000000000000000"));
    // A spoof without its mask gets the usual one.
    EXPECT_EQ(std::get<PlistData>(at(config.root, "Kernel/Emulate/Cpuid1Mask").value),
              plistDataOfHex("FFFFFFFF000000000000000000000000"));
    EXPECT_TRUE(flag(config.root, "Kernel/Quirks/ProvideCurrentCpuInfo"));
}

NetworkDevice adapter(std::string bus, std::string deviceId, std::string subClass,
                      std::optional<std::string> mac) {
    NetworkDevice device;
    device.busType = std::move(bus);
    device.deviceId = std::move(deviceId);
    device.subClass = std::move(subClass);
    device.macAddress = std::move(mac);
    return device;
}

// The ROM is the MAC address of the built-in Ethernet adapter macOS makes en0: a wired PCI
// adapter, the one with a macOS driver first; never a Wi-Fi or USB adapter's, never a malformed
// or multicast address. Without one it stays the random bytes given.
TEST(OpenCoreConfigTest, TakesTheRomFromTheBuiltInEthernetAdapter) {
    ConfigIdentity random;
    random.rom = {1, 2, 3, 4, 5, 6};
    const struct {
        std::vector<std::pair<std::string, NetworkDevice>> adapters;
        std::string rom; // empty: the random bytes stay
        std::string adapterName;
    } cases[] = {
        {{{"Intel(R) Ethernet Connection (7) I219-V",
           adapter("PCI", "8086-15BC", "0", "04:D4:C4:5A:12:34")}},
         "04D4C45A1234",
         "Intel(R) Ethernet Connection (7) I219-V"},
        // A second Ethernet port without a macOS driver yields to the driven one, listed later.
        {{{"Aquantia AQC113", adapter("PCI", "1D6A-04C0", "0", "00:17:B6:00:00:01")},
          {"Realtek PCIe 2.5GbE Family Controller",
           adapter("PCI", "10EC-8125", "0", "A8:A1:59:00:11:22")}},
         "A8A159001122",
         "Realtek PCIe 2.5GbE Family Controller"},
        {{{"Intel(R) Wi-Fi 6 AX201 160MHz",
           adapter("PCI", "8086-06F0", "128", "F4:4E:E3:0B:22:91")},
          {"TP-Link USB Ethernet", adapter("USB", "2357-0601", "", "00:E0:4C:81:92:A3")}},
         "",
         ""},
        {{{"Realtek PCIe GbE Family Controller", adapter("PCI", "10EC-8168", "0", std::nullopt)}},
         "",
         ""},
        {{{"Realtek PCIe GbE Family Controller",
           adapter("PCI", "10EC-8168", "0", "01:00:5E:00:00:01")}},
         "",
         ""},
        {{{"Realtek PCIe GbE Family Controller",
           adapter("PCI", "10EC-8168", "0", "04:D4:C4:5A:12")}},
         "",
         ""},
    };
    for (const auto& c : cases) {
        SystemSnapshot snapshot;
        snapshot.network.emplace();
        for (const auto& [name, device] : c.adapters) {
            snapshot.network->insert(name, device);
        }
        const ConfigIdentity identity = withBuiltInEthernetRom(random, snapshot);
        const OpenCoreConfig config =
            buildOpenCoreConfig(planFor(PlanPlatform::CometLake, false), snapshot, {}, identity);
        const auto& rom = std::get<PlistData>(at(config.root, "PlatformInfo/Generic/ROM").value);
        EXPECT_EQ(rom, plistDataOfHex(c.rom.empty() ? "010203040506" : c.rom)) << c.adapterName;
        EXPECT_EQ(identity.romFromMac, !c.rom.empty());
        EXPECT_EQ(identity.romAdapter, c.adapterName);
    }
}

TEST(OpenCoreConfigTest, WritesAVersionFourUuid) {
    std::array<std::uint8_t, 16> bytes{};
    bytes.fill(0xFF);
    EXPECT_EQ(uuidText(bytes), "FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF");
}

} // namespace
} // namespace quelbo
