#include "knowledge/configuration/opencore_config.h"

#include "knowledge/judgement/network_rules.h"
#include "model/text.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace quelbo {

namespace {

// The guide's pages, one column of its tables each (opencore-config-by-platform.md).
enum class Column {
    dIVB,
    dHSW,
    dSKL,
    dKBL,
    dCFL,
    dCML,
    HSWE,
    BDWE,
    SKLX,
    FX,
    ZEN,
    lIVB,
    lHSW,
    lSKL,
    lKBL,
    lCFL,
    lCML,
    lICL,
};

struct ColumnChoice {
    Column column;
    // The guide has no page for this platform: the nearest one's values stand in.
    const char* standIn = nullptr;
};

ColumnChoice columnOf(const PlanTarget& t, const std::string& codename) {
    using P = PlanPlatform;
    if (t.laptop) {
        switch (t.platform) {
        case P::SandyBridge:
        case P::IvyBridge:
            return {Column::lIVB};
        case P::Haswell:
        case P::Broadwell:
            return {Column::lHSW};
        case P::Skylake:
            return {Column::lSKL};
        case P::KabyLake:
            return {Column::lKBL};
        case P::CoffeeLake:
            return {Column::lCFL};
        case P::CometLake:
            return {Column::lCML};
        case P::IceLake:
            return {Column::lICL};
        default:
            return {Column::lICL, "这一代笔记本指南没有专页, 用 Ice Lake 笔记本页的值"};
        }
    }
    switch (t.platform) {
    case P::SandyBridge:
        return {Column::dIVB, "Sandy Bridge 台式机指南没有专页, 用 Ivy Bridge 页的值"};
    case P::IvyBridge:
        return {Column::dIVB};
    case P::Haswell:
    case P::Broadwell:
        return {Column::dHSW};
    case P::Skylake:
        return {Column::dSKL};
    case P::KabyLake:
        return {Column::dKBL};
    case P::CoffeeLake:
        return {Column::dCFL};
    case P::CometLake:
        return {Column::dCML};
    case P::IceLake:
        return {Column::lICL, "Ice Lake 没有台式机页, 用 Ice Lake 笔记本页的值"};
    case P::RocketLake:
    case P::AlderLake:
        return {Column::dCML, "这一代台式机指南没有专页, 用 Comet Lake 页的值"};
    case P::HedtX79:
        return {Column::HSWE, "X79 的值按 Haswell-E 页 (X79 页不在资料内)"};
    case P::HedtX99:
        return {codename.starts_with("Broadwell") ? Column::BDWE : Column::HSWE};
    case P::HedtX299:
        return {Column::SKLX};
    case P::AmdFx:
        return {Column::FX};
    case P::AmdZen:
    case P::Unknown:
        break;
    }
    return {Column::ZEN};
}

bool isAnyOf(Column c, std::initializer_list<Column> columns) {
    return std::find(columns.begin(), columns.end(), c) != columns.end();
}

bool isLaptopColumn(Column c) {
    return c >= Column::lIVB;
}

PlistValue hexData(std::string_view hex) {
    return plistDataOfHex(hex);
}

PlistDict acpiQuirks() {
    return {{"FadtEnableReset", false}, {"NormalizeHeaders", false}, {"RebaseRegions", false},
            {"ResetHwSig", false},      {"ResetLogoStatus", true},   {"SyncTableIds", false}};
}

PlistDict acpiPatch(std::string_view comment, std::string_view find, std::string_view replace) {
    return {{"Base", ""},
            {"BaseSkip", 0},
            {"Comment", std::string(comment)},
            {"Count", 0},
            {"Enabled", true},
            {"Find", hexData(find)},
            {"Limit", 0},
            {"Mask", PlistData{}},
            {"OemTableId", PlistData{}},
            {"Replace", hexData(replace)},
            {"ReplaceMask", PlistData{}},
            {"Skip", 0},
            {"TableLength", 0},
            {"TableSignature", PlistData{}}};
}

PlistDict acpiDelete(std::string_view comment, std::string_view tableId) {
    return {{"All", true},      {"Comment", std::string(comment)},
            {"Enabled", true},  {"OemTableId", hexData(tableId)},
            {"TableLength", 0}, {"TableSignature", hexData("53534454")}};
}

// ---- Kexts ----

struct KextRow {
    std::string_view name; // as the plan names it
    std::string_view bundle;
    std::string_view executable; // empty: the kext is an Info.plist only
    std::string_view project;
    int rank; // load order: a kext's parents have a smaller rank
    std::string_view minKernel = "";
    std::string_view maxKernel = "";
};

// Darwin versions: macOS 11 is Darwin 20, 12 is 21; "20.99.99" is the last of 11.
constexpr KextRow kKexts[] = {
    {"Lilu", "Lilu.kext", "Contents/MacOS/Lilu", "acidanthera/Lilu", 0},
    {"VirtualSMC", "VirtualSMC.kext", "Contents/MacOS/VirtualSMC", "acidanthera/VirtualSMC", 10},
    {"SMCProcessor", "SMCProcessor.kext", "Contents/MacOS/SMCProcessor",
     "acidanthera/VirtualSMC (同一发布包)", 20},
    {"SMCSuperIO", "SMCSuperIO.kext", "Contents/MacOS/SMCSuperIO",
     "acidanthera/VirtualSMC (同一发布包)", 20},
    {"SMCBatteryManager", "SMCBatteryManager.kext", "Contents/MacOS/SMCBatteryManager",
     "acidanthera/VirtualSMC (同一发布包)", 20},
    {"AMDRyzenCPUPowerManagement", "AMDRyzenCPUPowerManagement.kext",
     "Contents/MacOS/AMDRyzenCPUPowerManagement", "trulyspinach/SMCAMDProcessor", 20},
    {"SMCAMDProcessor", "SMCAMDProcessor.kext", "Contents/MacOS/SMCAMDProcessor",
     "trulyspinach/SMCAMDProcessor", 25},
    {"WhateverGreen", "WhateverGreen.kext", "Contents/MacOS/WhateverGreen",
     "acidanthera/WhateverGreen", 30},
    {"AppleALC", "AppleALC.kext", "Contents/MacOS/AppleALC", "acidanthera/AppleALC", 30},
    {"RestrictEvents", "RestrictEvents.kext", "Contents/MacOS/RestrictEvents",
     "acidanthera/RestrictEvents", 30},
    {"NVMeFix", "NVMeFix.kext", "Contents/MacOS/NVMeFix", "acidanthera/NVMeFix", 30},
    {"CpuTopologyRebuild", "CpuTopologyRebuild.kext", "Contents/MacOS/CpuTopologyRebuild",
     "b00t0x/CpuTopologyRebuild", 30},
    {"CPUFriend", "CPUFriend.kext", "Contents/MacOS/CPUFriend", "acidanthera/CPUFriend", 30},
    {"ECEnabler", "ECEnabler.kext", "Contents/MacOS/ECEnabler", "1Revenger1/ECEnabler", 30},
    {"AppleMCEReporterDisabler", "AppleMCEReporterDisabler.kext", "",
     "acidanthera/bugtracker 的附件 (files/3703498)", 40},
    {"IntelMausi", "IntelMausi.kext", "Contents/MacOS/IntelMausi", "acidanthera/IntelMausi", 40},
    {"RealtekRTL8111", "RealtekRTL8111.kext", "Contents/MacOS/RealtekRTL8111",
     "Mieze/RTL8111_driver_for_OS_X", 40},
    {"LucyRTL8125Ethernet", "LucyRTL8125Ethernet.kext", "Contents/MacOS/LucyRTL8125Ethernet",
     "InsanelyMac 上的 LucyRTL8125Ethernet 下载页 (指南的链接)", 40},
    {"AtherosE2200Ethernet", "AtherosE2200Ethernet.kext", "Contents/MacOS/AtherosE2200Ethernet",
     "Mieze/AtherosE2200Ethernet", 40},
    {"AppleIGB", "AppleIGB.kext", "Contents/MacOS/AppleIGB", "donatengit/AppleIGB", 40, "21.0.0"},
    {"AppleIGC", "AppleIGC.kext", "Contents/MacOS/AppleIGC", "SongXiaoXi/AppleIGC", 40},
    {"SmallTreeIntel82576", "SmallTreeIntel82576.kext", "Contents/MacOS/SmallTreeIntel82576",
     "khronokernel/SmallTree-I211-AT-patch", 40, "", "20.99.99"},
    {"AirportItlwm", "AirportItlwm.kext", "Contents/MacOS/AirportItlwm", "OpenIntelWireless/itlwm",
     40},
    {"itlwm", "itlwm.kext", "Contents/MacOS/itlwm", "OpenIntelWireless/itlwm", 40},
    {"AirportBrcmFixup", "AirportBrcmFixup.kext", "Contents/MacOS/AirportBrcmFixup",
     "acidanthera/AirportBrcmFixup", 40},
    {"AirPortBrcm4360_Injector",
     "AirportBrcmFixup.kext/Contents/PlugIns/AirPortBrcm4360_Injector.kext", "",
     "acidanthera/AirportBrcmFixup (在它里面)", 41, "", "19.99.99"},
    {"AirPortBrcmNIC_Injector",
     "AirportBrcmFixup.kext/Contents/PlugIns/AirPortBrcmNIC_Injector.kext", "",
     "acidanthera/AirportBrcmFixup (在它里面)", 41, "20.0.0"},
    {"IntelBluetoothFirmware", "IntelBluetoothFirmware.kext",
     "Contents/MacOS/IntelBluetoothFirmware", "OpenIntelWireless/IntelBluetoothFirmware", 40},
    {"IntelBTPatcher", "IntelBTPatcher.kext", "Contents/MacOS/IntelBTPatcher",
     "OpenIntelWireless/IntelBluetoothFirmware (同一发布包)", 41},
    {"IntelBluetoothInjector", "IntelBluetoothInjector.kext", "",
     "OpenIntelWireless/IntelBluetoothFirmware (同一发布包)", 41, "17.0.0", "20.99.99"},
    {"BrcmBluetoothInjector", "BrcmBluetoothInjector.kext", "",
     "acidanthera/BrcmPatchRAM (同一发布包)", 40, "", "20.99.99"},
    {"BrcmFirmwareData", "BrcmFirmwareData.kext", "Contents/MacOS/BrcmFirmwareData",
     "acidanthera/BrcmPatchRAM", 41},
    {"BrcmPatchRAM3", "BrcmPatchRAM3.kext", "Contents/MacOS/BrcmPatchRAM3",
     "acidanthera/BrcmPatchRAM (同一发布包)", 42, "19.0.0"},
    {"BlueToolFixup", "BlueToolFixup.kext", "Contents/MacOS/BlueToolFixup",
     "acidanthera/BrcmPatchRAM (同一发布包)", 43, "21.0.0"},
    {"VoodooPS2Controller", "VoodooPS2Controller.kext", "Contents/MacOS/VoodooPS2Controller",
     "acidanthera/VoodooPS2", 50},
    {"VoodooPS2Keyboard", "VoodooPS2Controller.kext/Contents/PlugIns/VoodooPS2Keyboard.kext",
     "Contents/MacOS/VoodooPS2Keyboard", "acidanthera/VoodooPS2 (在 VoodooPS2Controller 里面)", 51},
    {"VoodooPS2Mouse", "VoodooPS2Controller.kext/Contents/PlugIns/VoodooPS2Mouse.kext",
     "Contents/MacOS/VoodooPS2Mouse", "acidanthera/VoodooPS2 (在 VoodooPS2Controller 里面)", 51},
    {"VoodooPS2Trackpad", "VoodooPS2Controller.kext/Contents/PlugIns/VoodooPS2Trackpad.kext",
     "Contents/MacOS/VoodooPS2Trackpad", "acidanthera/VoodooPS2 (在 VoodooPS2Controller 里面)", 51},
    {"VoodooInput", "VoodooPS2Controller.kext/Contents/PlugIns/VoodooInput.kext",
     "Contents/MacOS/VoodooInput", "acidanthera/VoodooPS2 (在 VoodooPS2Controller 里面)", 51},
    {"VoodooSMBus", "VoodooSMBus.kext", "Contents/MacOS/VoodooSMBus", "VoodooSMBus/VoodooSMBus",
     52},
    {"VoodooRMI", "VoodooRMI.kext", "Contents/MacOS/VoodooRMI", "VoodooSMBus/VoodooRMI", 53},
    {"VoodooI2C", "VoodooI2C.kext", "Contents/MacOS/VoodooI2C", "VoodooI2C/VoodooI2C", 60},
    {"VoodooI2CHID", "VoodooI2CHID.kext", "Contents/MacOS/VoodooI2CHID",
     "VoodooI2C/VoodooI2C (同一发布包)", 61},
    {"USBToolBox", "USBToolBox.kext", "Contents/MacOS/USBToolBox", "USBToolBox/kext", 70},
    {"XHCI-unsupported", "XHCI-unsupported.kext", "", "RehabMan/OS-X-USB-Inject-All", 70},
};

const KextRow* kextRow(std::string_view name) {
    for (const KextRow& row : kKexts) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

// The kexts a plan line names: "IntelBluetoothFirmware + IntelBTPatcher", "CPUFriend (附频率配置)".
std::vector<std::string> kextNamesOf(const std::string& line) {
    std::vector<std::string> names;
    std::string rest = line;
    const std::size_t bracket = rest.find(" (");
    if (bracket != std::string::npos) {
        rest.resize(bracket);
    }
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t plus = rest.find(" + ", start);
        names.push_back(
            rest.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos) {
            break;
        }
        start = plus + 3;
    }
    return names;
}

PlistDict kextDict(const KextEntry& kext) {
    return {{"Arch", "x86_64"},
            {"BundlePath", kext.bundlePath},
            {"Comment", kext.comment},
            {"Enabled", true},
            {"ExecutablePath", kext.executablePath},
            {"MaxKernel", kext.maxKernel},
            {"MinKernel", kext.minKernel},
            {"PlistPath", "Contents/Info.plist"}};
}

// ---- Sections ----

struct Facts {
    const ConfigPlan& plan;
    const SystemSnapshot& snapshot;
    Column column;
    std::string chipset;
    std::string boardMaker;  // lower case
    std::string systemMaker; // lower case
    bool dell = false;
    bool hp = false;
    bool intel = false;
    bool preSkylake = false; // Ivy Bridge to Broadwell and their HEDT platforms
};

bool planHasKext(const ConfigPlan& plan, std::string_view name) {
    return std::any_of(plan.kexts.begin(), plan.kexts.end(), [&](const PlanItem& k) {
        const std::vector<std::string> names = kextNamesOf(k.name);
        return std::find(names.begin(), names.end(), name) != names.end();
    });
}

PlistValue acpiSection(const Facts& f, const SsdtSet& ssdts, OpenCoreConfig& config) {
    PlistArray add;
    for (const SsdtFile& table : ssdts.tables) {
        add.push_back(PlistDict{{"Comment", table.fileName + ": " + table.comment},
                                {"Enabled", true},
                                {"Path", table.fileName}});
    }
    PlistArray remove;
    if (isAnyOf(f.column, {Column::dIVB, Column::lIVB})) {
        // Until the processor's own power-management table (ssdtPRGen) exists.
        remove.push_back(acpiDelete("Delete CpuPm", "437075506D000000"));
        remove.push_back(acpiDelete("Delete Cpu0Ist", "4370753049737400"));
        config.manual.push_back(
            "ACPI → Delete 的 CpuPm 与 Cpu0Ist 两项是临时的: 生成 SSDT-PM 后关闭它们");
    }
    PlistArray patch;
    if (ssdts.needsXosiPatch) {
        patch.push_back(acpiPatch("_OSI to XOSI (SSDT-XOSI)", "5F4F5349", "584F5349"));
    }
    return PlistDict{{"Add", add}, {"Delete", remove}, {"Patch", patch}, {"Quirks", acpiQuirks()}};
}

PlistValue booterSection(const Facts& f, OpenCoreConfig& config) {
    const Column c = f.column;
    const bool memoryMap = isAnyOf(c, {Column::dCFL, Column::dCML, Column::SKLX, Column::ZEN,
                                       Column::lCFL, Column::lCML, Column::lICL});
    const bool devirtualise =
        isAnyOf(c, {Column::dCFL, Column::dCML, Column::SKLX, Column::lCML, Column::lICL});
    const bool protectUefi = isAnyOf(c, {Column::dCML, Column::lCML, Column::lICL}) ||
                             (c == Column::dCFL && f.chipset == "Z390");
    const bool setupVirtualMap = !isAnyOf(c, {Column::dCML, Column::lICL});
    if (c == Column::ZEN) {
        config.unconfirmed.push_back("Booter → Quirks → SetupVirtualMap 保持 YES; X570/B550/A520 "
                                     "及较新 BIOS 的 X470/B450 可能需要改为 NO");
    }
    if (c == Column::dCFL && f.chipset == "Z390") {
        config.unconfirmed.push_back("Z390: ProtectUefiServices = YES (Coffee Lake 页的速查表与正文"
                                     "说法不一)");
    }
    PlistDict quirks{{"AllowRelocationBlock", false},
                     {"AvoidRuntimeDefrag", true},
                     {"ClearTaskSwitchBit", false},
                     {"DevirtualiseMmio", devirtualise},
                     {"DisableSingleUser", false},
                     {"DisableVariableWrite", false},
                     {"DiscardHibernateMap", false},
                     {"EnableSafeModeSlide", true},
                     {"EnableWriteUnprotector", !memoryMap},
                     {"FixupAppleEfiImages", true},
                     {"ForceBooterSignature", false},
                     {"ForceExitBootServices", false},
                     {"ProtectMemoryRegions", false},
                     {"ProtectSecureBoot", false},
                     {"ProtectUefiServices", protectUefi},
                     {"ProvideCustomSlide", true},
                     {"ProvideMaxSlide", 0},
                     {"RebuildAppleMemoryMap", memoryMap},
                     {"ResizeAppleGpuBars", -1},
                     {"SetupVirtualMap", setupVirtualMap},
                     {"SignalAppleOS", false},
                     {"SyncRuntimePermissions", memoryMap}};
    return PlistDict{{"MmioWhitelist", PlistArray{}}, {"Patch", PlistArray{}}, {"Quirks", quirks}};
}

PlistValue devicePropertiesSection(const ConfigPlan& plan) {
    PlistDict add;
    for (const PlanDevice& device : plan.deviceProperties) {
        PlistDict properties;
        for (const PlanProperty& property : device.properties) {
            properties.emplace_back(property.key, hexData(property.value));
        }
        add.emplace_back(device.path, properties);
    }
    return PlistDict{{"Add", add}, {"Delete", PlistDict{}}};
}

PlistValue kernelSection(const Facts& f, OpenCoreConfig& config) {
    const ConfigPlan& plan = f.plan;
    const Column c = f.column;
    // Kernel → Add: every kext of the plan the catalogue knows, parents first.
    std::vector<const KextRow*> rows;
    const auto take = [&rows](const KextRow* row) {
        if (row && std::find(rows.begin(), rows.end(), row) == rows.end()) {
            rows.push_back(row);
        }
    };
    for (const PlanItem& item : plan.kexts) {
        for (const std::string& name : kextNamesOf(item.name)) {
            if (name == "UTBMap.kext") {
                config.manual.push_back(
                    "UTBMap.kext: 装好 macOS 后在 Windows 上用 USBToolBox 工具映射"
                    " USB 端口生成, 放入 EFI/OC/Kexts 并加到 Kernel → Add (在 "
                    "USBToolBox.kext 之后); 还没有时不要列入 config.plist");
                continue;
            }
            if (name == "SMCAMDProcessor") {
                take(kextRow("AMDRyzenCPUPowerManagement"));
            }
            const KextRow* row = kextRow(name);
            if (row == nullptr) {
                config.manual.push_back(name +
                                        ": Quelbo 不知道它的发布包, 请按计划中的原因自行取得, "
                                        "放入 EFI/OC/Kexts 并加到 Kernel → Add");
                continue;
            }
            take(row);
            if (name == "VoodooPS2Controller") {
                for (const char* plugin :
                     {"VoodooPS2Keyboard", "VoodooPS2Mouse", "VoodooPS2Trackpad", "VoodooInput"}) {
                    take(kextRow(plugin));
                }
            } else if (name == "AirportBrcmFixup") {
                take(kextRow("AirPortBrcm4360_Injector"));
                take(kextRow("AirPortBrcmNIC_Injector"));
            } else if (name == "CPUFriend") {
                config.manual.push_back(
                    "CPUFriendDataProvider.kext: 用 CPUFriendFriend 为这颗处理器"
                    "生成频率配置, 放在 CPUFriend.kext 之后");
            }
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const KextRow* a, const KextRow* b) { return a->rank < b->rank; });
    PlistArray add;
    for (const KextRow* row : rows) {
        KextEntry entry{std::string(row->bundle),    std::string(row->executable),
                        std::string(row->minKernel), std::string(row->maxKernel),
                        std::string(row->project),   std::string(row->name)};
        add.push_back(kextDict(entry));
        config.kexts.push_back(std::move(entry));
    }
    if (planHasKext(plan, "VoodooRMI") || planHasKext(plan, "VoodooI2C")) {
        config.unconfirmed.push_back("VoodooRMI 和 VoodooI2C 也各带一份 VoodooInput: 只启用 "
                                     "VoodooPS2Controller 里的那一份 (Kernel → Add 中只列了它)");
    }
    if (planHasKext(plan, "VoodooI2C")) {
        config.manual.push_back("VoodooI2C.kext 里面的 VoodooGPIO.kext 与 VoodooI2CServices.kext "
                                "(Contents/PlugIns) 要加到 Kernel → Add, 放在 VoodooI2C.kext 之前; "
                                "资料没有给出它们的顺序, Quelbo 没有列出");
    }

    // Kernel → Emulate: the plan's CPUID spoof, and AMD's missing power management.
    std::string cpuidData;
    std::string cpuidMask;
    for (const PlanItem& quirk : plan.quirks) {
        if (quirk.name.starts_with(kPlanCpuid1Data)) {
            cpuidData = quirk.name.substr(kPlanCpuid1Data.size());
        } else if (quirk.name.starts_with(kPlanCpuid1Mask)) {
            cpuidMask = quirk.name.substr(kPlanCpuid1Mask.size());
        }
    }
    if (!cpuidData.empty() && cpuidMask.empty()) {
        cpuidMask = "FFFFFFFF000000000000000000000000";
    }
    const bool amd = isAnyOf(c, {Column::FX, Column::ZEN});
    PlistDict emulate{{"Cpuid1Data", hexData(cpuidData)},
                      {"Cpuid1Mask", hexData(cpuidMask)},
                      {"DummyPowerManagement", amd},
                      {"MaxKernel", ""},
                      {"MinKernel", ""}};

    // Kernel → Patch: the I225-V posed as the I225-LM needs Apple's driver patched before 11.4.
    PlistArray patches;
    for (const PlanDevice& device : plan.deviceProperties) {
        for (const PlanProperty& property : device.properties) {
            if (property.key == "device-id" && property.value == "F2150000") {
                patches.push_back(
                    PlistDict{{"Arch", "x86_64"},
                              {"Base", "__Z18e1000_set_mac_typeP8e1000_hw"},
                              {"Comment", "I225-V patch"},
                              {"Count", 1},
                              {"Enabled", true},
                              {"Find", hexData("F2150000")},
                              {"Identifier", "com.apple.driver.AppleIntelI210Ethernet"},
                              {"Limit", 0},
                              {"Mask", PlistData{}},
                              {"MaxKernel", "20.4.0"},
                              {"MinKernel", "19.0.0"},
                              {"Replace", hexData("F3150000")},
                              {"ReplaceMask", PlistData{}},
                              {"Skip", 0}});
            }
        }
    }
    if (amd) {
        config.manual.push_back(
            "AMD 内核补丁: 从 AMD-OSX/AMD_Vanilla 的 patches.plist 复制整个 Kernel → Patch 数组到 "
            "config.plist, 再把四个 \"algrey - Force cpuid_cores_per_package\" 补丁的 Replace 改成"
            "物理核心数 (见配置建议的 Quirks 与补丁部分)");
    }

    const bool ivy = isAnyOf(c, {Column::dIVB, Column::lIVB});
    const bool xcpm = !ivy && !amd;
    const bool hedtOld = isAnyOf(c, {Column::HSWE, Column::BDWE});
    const bool dellSmbios = f.dell && isAnyOf(c, {Column::lSKL, Column::lKBL, Column::lCFL,
                                                  Column::lCML, Column::lICL});
    bool currentCpuInfo = amd;
    for (const PlanItem& quirk : plan.quirks) {
        if (quirk.name == kPlanProvideCurrentCpuInfo) {
            currentCpuInfo = true;
        }
    }
    if (!amd) {
        config.unconfirmed.push_back(std::string(ivy ? "AppleCpuPmCfgLock" : "AppleXcpmCfgLock") +
                                     " = YES: Quelbo 读不到 CFG Lock, 在 BIOS 中关闭它后可改回 NO");
        config.unconfirmed.push_back("DisableIoMapper = YES: Quelbo 读不到 VT-d; BIOS 中关闭 VT-d "
                                     "后不需要");
    }
    config.unconfirmed.push_back("XhciPortLimit = YES 只对 macOS 11.3 之前有用; 映射好 USB 端口后"
                                 "改为 NO");
    PlistDict quirks{{"AppleCpuPmCfgLock", ivy && !amd},
                     {"AppleXcpmCfgLock", xcpm},
                     {"AppleXcpmExtraMsrs", hedtOld},
                     {"AppleXcpmForceBoost", false},
                     {"CustomPciSerialDevice", false},
                     {"CustomSMBIOSGuid", dellSmbios},
                     {"DisableIoMapper", !amd},
                     {"DisableIoMapperMapping", false},
                     {"DisableLinkeditJettison", true},
                     {"DisableRtcChecksum", false},
                     {"ExtendBTFeatureFlags", false},
                     {"ExternalDiskIcons", false},
                     {"ForceAquantiaEthernet", false},
                     {"ForceSecureBootScheme", false},
                     {"IncreasePciBarSize", false},
                     {"LapicKernelPanic", f.hp},
                     {"LegacyCommpage", false},
                     {"PanicNoKextDump", true},
                     {"PowerTimeoutKernelPanic", true},
                     {"ProvideCurrentCpuInfo", currentCpuInfo},
                     {"SetApfsTrimTimeout", -1},
                     {"ThirdPartyDrives", false},
                     {"XhciPortLimit", true}};
    PlistDict scheme{{"CustomKernel", false},
                     {"FuzzyMatch", true},
                     {"KernelArch", "Auto"},
                     {"KernelCache", "Auto"}};
    return PlistDict{
        {"Add", add},       {"Block", PlistArray{}}, {"Emulate", emulate}, {"Force", PlistArray{}},
        {"Patch", patches}, {"Quirks", quirks},      {"Scheme", scheme}};
}

PlistValue miscSection(const Facts& f, OpenCoreConfig& config) {
    PlistDict boot{
        {"ConsoleAttributes", 0},    {"HibernateMode", "None"},  {"HibernateSkipsPicker", false},
        {"HideAuxiliary", true},     {"InstanceIdentifier", ""}, {"LauncherOption", "Disabled"},
        {"LauncherPath", "Default"}, {"PickerAttributes", 17},   {"PickerAudioAssist", false},
        {"PickerMode", "Builtin"},   {"PickerVariant", "Auto"},  {"PollAppleHotKeys", false},
        {"ShowPicker", true},        {"TakeoffDelay", 0},        {"Timeout", 5}};
    PlistDict debug{{"AppleDebug", true},
                    {"ApplePanic", true},
                    {"DisableWatchDog", true},
                    {"DisplayDelay", 0},
                    {"DisplayLevel", std::int64_t{2147483650}},
                    {"LogModules", "*"},
                    {"SysReport", false},
                    {"Target", 67}};
    // The T2 models need Apple's Secure Boot model off to update from 14.4 on, but AirportItlwm
    // needs it on: the plan says which weighs more for this machine.
    std::string secureBootModel = "Default";
    for (const PlanItem& quirk : f.plan.quirks) {
        if (quirk.name == kPlanSecureBootModelDisabled) {
            if (planHasKext(f.plan, "AirportItlwm")) {
                config.unconfirmed.push_back(
                    "SecureBootModel 保持 Default: AirportItlwm 需要它; 但这个 T2 机型在 14.4 起 "
                    "OTA 更新需要 Disabled (那时改用 itlwm + HeliPort)");
            } else {
                secureBootModel = "Disabled";
            }
        }
    }
    PlistDict security{{"AllowSetDefault", true},
                       {"ApECID", 0},
                       {"AuthRestart", false},
                       {"BlacklistAppleUpdate", true},
                       {"DmgLoading", "Signed"},
                       {"EnablePassword", false},
                       {"ExposeSensitiveData", 6},
                       {"HaltLevel", std::int64_t{2147483648}},
                       {"PasswordHash", PlistData{}},
                       {"PasswordSalt", PlistData{}},
                       {"ScanPolicy", 0},
                       {"SecureBootModel", secureBootModel},
                       {"Vault", "Optional"}};
    PlistDict custom{{"BaudRate", 115200},
                     {"ClockRate", 1843200},
                     {"DetectCable", false},
                     {"ExtendedTxFifoSize", 64},
                     {"FifoControl", 7},
                     {"LineControl", 3},
                     {"PciDeviceInfo", hexData("FF")},
                     {"RegisterAccessWidth", 8},
                     {"RegisterBase", 1016},
                     {"RegisterStride", 1},
                     {"UseHardwareFlowControl", false},
                     {"UseMmio", false}};
    PlistDict serial{{"Custom", custom}, {"Init", false}, {"Override", false}};
    return PlistDict{{"BlessOverride", PlistArray{}}, {"Boot", boot},         {"Debug", debug},
                     {"Entries", PlistArray{}},       {"Security", security}, {"Serial", serial},
                     {"Tools", PlistArray{}}};
}

constexpr const char* kAppleGuid = "7C436110-AB2A-4BBB-A880-FE41995C9F82";

PlistValue nvramSection(const Facts& f, OpenCoreConfig& config) {
    std::string bootArgs = "-v debug=0x100 keepsyms=1";
    for (const PlanItem& arg : f.plan.bootArgs) {
        bootArgs += " " + arg.name;
    }
    for (const PlanItem& variable : f.plan.nvram) {
        config.manual.push_back("NVRAM 变量 " + variable.name +
                                ": 资料没有写明它所在的 GUID, 没有写入; " + variable.reason);
    }
    const bool hedtOld = isAnyOf(f.column, {Column::HSWE, Column::BDWE});
    PlistDict apple{{"ForceDisplayRotationInEFI", 0},
                    {"SystemAudioVolume", hexData("46")},
                    {"boot-args", bootArgs},
                    {"csr-active-config", hexData("00000000")},
                    // Empty: the installer asks for the language.
                    {"prev-lang:kbd", ""},
                    {"run-efi-updater", "No"}};
    PlistDict add{
        {"4D1EDE05-38C7-4A6A-9CC6-4BCCA8B38C14",
         PlistDict{{"DefaultBackgroundColor", hexData("00000000")}}},
        {"4D1FDA02-38C7-4A6A-9CC6-4BCCA8B30102", PlistDict{{"rtc-blacklist", PlistData{}}}},
        {kAppleGuid, apple}};
    PlistDict remove{{"4D1EDE05-38C7-4A6A-9CC6-4BCCA8B38C14", PlistArray{"DefaultBackgroundColor"}},
                     {"4D1FDA02-38C7-4A6A-9CC6-4BCCA8B30102", PlistArray{"rtc-blacklist"}},
                     {kAppleGuid, PlistArray{"boot-args", "ForceDisplayRotationInEFI"}}};
    PlistArray appleSchema;
    for (const char* name :
         {"EFILoginHiDPI", "EFIBluetoothDelay", "LocationServicesEnabled", "SystemAudioVolume",
          "SystemAudioVolumeDB", "SystemAudioVolumeSaved", "bluetoothActiveControllerInfo",
          "bluetoothInternalControllerInfo", "flagstate", "fmm-computer-name",
          "fmm-mobileme-token-FMM", "fmm-mobileme-token-FMM-BridgeHasAccount", "nvda_drv",
          "prev-lang:kbd", "backlight-level", "BootCampHD"}) {
        appleSchema.push_back(name);
    }
    PlistArray efiSchema;
    for (const char* name : {"Boot0080", "Boot0081", "Boot0082", "BootNext", "BootOrder"}) {
        efiSchema.push_back(name);
    }
    if (hedtOld) {
        config.unconfirmed.push_back("X99/X79: NVRAM → WriteFlash = NO 与 LegacyOverwrite = YES "
                                     "(安装页的写法; 模拟 NVRAM 的页面说法不同)");
    }
    return PlistDict{
        {"Add", add},
        {"Delete", remove},
        {"LegacyOverwrite", hedtOld},
        {"LegacySchema",
         PlistDict{{kAppleGuid, appleSchema}, {"8BE4DF61-93CA-11D2-AA0D-00E098032B8C", efiSchema}}},
        {"WriteFlash", !hedtOld}};
}

// "04:D4:C4:5A:12:34" as six bytes; nothing for any other text.
std::optional<std::array<std::uint8_t, 6>> macBytes(std::string_view text) {
    if (text.size() != 17) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 6> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::string_view pair = text.substr(i * 3, 2);
        if ((i > 0 && text[i * 3 - 1] != ':') || !std::all_of(pair.begin(), pair.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c));
            })) {
            return std::nullopt;
        }
        bytes[i] = static_cast<std::uint8_t>(std::stoul(std::string(pair), nullptr, 16));
    }
    // An all-zero or multicast address is no adapter's own.
    if ((bytes[0] & 1) != 0 ||
        std::all_of(bytes.begin(), bytes.end(), [](auto b) { return b == 0; })) {
        return std::nullopt;
    }
    return bytes;
}

std::string romHex(const std::array<std::uint8_t, 6>& rom) {
    std::string hex;
    for (const std::uint8_t byte : rom) {
        hex += "0123456789ABCDEF"[byte >> 4];
        hex += "0123456789ABCDEF"[byte & 0xF];
    }
    return hex;
}

PlistValue platformInfoSection(const Facts& f, const ConfigIdentity& identity,
                               OpenCoreConfig& config) {
    const bool dellSmbios = f.dell && isAnyOf(f.column, {Column::lSKL, Column::lKBL, Column::lCFL,
                                                         Column::lCML, Column::lICL});
    PlistDict generic{{"AdviseFeatures", false},
                      {"MLB", "M0000000000000001"},
                      {"MaxBIOSVersion", false},
                      {"ProcessorType", 0},
                      {"ROM", hexData(romHex(identity.rom))},
                      {"SpoofVendor", true},
                      {"SystemMemoryStatus", "Auto"},
                      {"SystemProductName", modelForFragment(f.plan)},
                      {"SystemSerialNumber", "W00000000001"},
                      {"SystemUUID", uuidText(identity.uuid)}};
    if (identity.romFromMac) {
        config.manual.push_back("PlatformInfo → Generic → ROM 是板载网卡 " + identity.romAdapter +
                                " 的 MAC 地址; 它只在你自己的 EFI 里, 分享 config.plist 前请把 "
                                "ROM、SystemUUID 换掉");
    } else {
        config.manual.push_back("PlatformInfo → Generic → ROM 是 6 个随机字节 (没有读到板载网卡的 "
                                "MAC 地址); 想用 iMessage/FaceTime 时可改为板载网卡的 MAC 地址 "
                                "(12 位十六进制, 不带冒号)");
    }
    return PlistDict{{"Automatic", true},
                     {"CustomMemory", false},
                     {"Generic", generic},
                     {"UpdateDataHub", true},
                     {"UpdateNVRAM", true},
                     {"UpdateSMBIOS", true},
                     {"UpdateSMBIOSMode", dellSmbios ? "Custom" : "Create"},
                     {"UseRawUuidEncoding", false}};
}

PlistValue uefiSection(const Facts& f, OpenCoreConfig& config) {
    const Column c = f.column;
    // HfsPlusLegacy for processors without RDRAND: Sandy Bridge and older.
    const bool legacyHfs = f.plan.target.platform == PlanPlatform::SandyBridge;
    config.drivers = {legacyHfs ? "HfsPlusLegacy.efi" : "HfsPlus.efi", "OpenRuntime.efi"};
    PlistArray drivers;
    for (const std::string& driver : config.drivers) {
        drivers.push_back(PlistDict{{"Arguments", ""},
                                    {"Comment", ""},
                                    {"Enabled", true},
                                    {"LoadEarly", false},
                                    {"Path", driver}});
    }
    // Releases before Big Sur need the APFS driver's age limits lifted.
    const std::string& first = f.plan.target.firstRelease;
    const bool old = first.empty() || first.starts_with("10.");
    PlistDict apfs{{"EnableJumpstart", true}, {"GlobalConnect", false},
                   {"HideVerbose", true},     {"JumpstartHotPlug", false},
                   {"MinDate", old ? -1 : 0}, {"MinVersion", old ? -1 : 0}};
    PlistDict appleInput{{"AppleEvent", "Builtin"},
                         {"CustomDelays", false},
                         {"GraphicsInputMirroring", true},
                         {"KeyInitialDelay", 50},
                         {"KeySubsequentDelay", 5},
                         {"PointerDwellClickTimeout", 0},
                         {"PointerDwellDoubleClickTimeout", 0},
                         {"PointerDwellRadius", 0},
                         {"PointerPollMask", -1},
                         {"PointerPollMax", 80},
                         {"PointerPollMin", 10},
                         {"PointerSpeedDiv", 1},
                         {"PointerSpeedMul", 1}};
    PlistDict audio{{"AudioCodec", 0},          {"AudioDevice", "PciRoot(0x0)/Pci(0x1b,0x0)"},
                    {"AudioOutMask", 1},        {"AudioSupport", false},
                    {"DisconnectHda", false},   {"MaximumGain", -15},
                    {"MinimumAssistGain", -30}, {"MinimumAudibleGain", -55},
                    {"PlayChime", "Auto"},      {"ResetTrafficClass", false},
                    {"SetupDelay", 0}};
    PlistDict input{
        {"KeyFiltering", false},        {"KeyForgetThreshold", 5}, {"KeySupport", true},
        {"KeySupportMode", "Auto"},     {"KeySwap", false},        {"PointerSupport", false},
        {"PointerSupportMode", "ASUS"}, {"TimerResolution", 50000}};
    PlistDict output{{"ClearScreenOnModeSwitch", false},
                     {"ConsoleFont", ""},
                     {"ConsoleMode", ""},
                     {"DirectGopRendering", false},
                     {"ForceResolution", false},
                     {"GopBurstMode", false},
                     {"GopPassThrough", "Disabled"},
                     {"IgnoreTextInGraphics", false},
                     {"InitialMode", "Auto"},
                     {"ProvideConsoleGop", true},
                     {"ReconnectGraphicsOnConnect", false},
                     {"ReconnectOnResChange", false},
                     {"ReplaceTabWithSpace", false},
                     {"Resolution", "Max"},
                     {"SanitiseClearScreen", false},
                     {"TextRenderer", "BuiltinGraphics"},
                     {"UIScale", 0},
                     {"UgaPassThrough", false}};
    PlistDict overrides;
    for (const char* key :
         {"AppleAudio", "AppleBootPolicy", "AppleDebugLog", "AppleEg2Info", "AppleFramebufferInfo",
          "AppleImageConversion", "AppleImg4Verification", "AppleKeyMap", "AppleRtcRam",
          "AppleSecureBoot", "AppleSmcIo", "AppleUserInterfaceTheme", "DataHub", "DeviceProperties",
          "FirmwareVolume", "HashServices", "OSInfo", "PciIo", "UnicodeCollation"}) {
        overrides.emplace_back(key, std::string_view(key) == "FirmwareVolume");
    }
    const bool flexRatio = isAnyOf(
        c, {Column::dIVB, Column::dHSW, Column::HSWE, Column::BDWE, Column::lIVB, Column::lHSW});
    PlistDict quirks{{"ActivateHpetSupport", false},
                     {"DisableSecurityPolicy", false},
                     {"EnableVectorAcceleration", true},
                     {"EnableVmx", false},
                     {"ExitBootServicesDelay", 0},
                     {"ForceOcWriteFlash", false},
                     {"ForgeUefiSupport", false},
                     {"IgnoreInvalidFlexRatio", flexRatio},
                     {"ReleaseUsbOwnership", isLaptopColumn(c)},
                     {"ReloadOptionRoms", false},
                     {"RequestBootVarRouting", true},
                     {"ResizeGpuBars", -1},
                     {"ResizeUsePciRbIo", false},
                     {"ShimRetainProtocol", false},
                     {"TscSyncTimeout", 0},
                     {"UnblockFsConnect", f.hp}};
    return PlistDict{{"APFS", apfs},          {"AppleInput", appleInput},
                     {"Audio", audio},        {"ConnectDrivers", true},
                     {"Drivers", drivers},    {"Input", input},
                     {"Output", output},      {"ProtocolOverrides", overrides},
                     {"Quirks", quirks},      {"ReservedMemory", PlistArray{}},
                     {"Unload", PlistArray{}}};
}

} // namespace

ConfigIdentity withBuiltInEthernetRom(ConfigIdentity identity, const SystemSnapshot& snapshot) {
    if (!snapshot.network) {
        return identity;
    }
    const std::pair<std::string, NetworkDevice>* chosen = nullptr;
    for (const auto& entry : snapshot.network->entries()) {
        const auto& [name, adapter] = entry;
        if (adapter.busType != "PCI" || networkKindLabel(adapter, name) != "有线网卡" ||
            !macBytes(adapter.macAddress.value_or(""))) {
            continue;
        }
        const bool driven = networkDriverOf(adapter) != NetworkDriver::None;
        if (!chosen || (driven && networkDriverOf(chosen->second) == NetworkDriver::None)) {
            chosen = &entry;
        }
    }
    if (chosen) {
        identity.rom = *macBytes(*chosen->second.macAddress);
        identity.romFromMac = true;
        identity.romAdapter = chosen->first;
    }
    return identity;
}

std::string uuidText(std::array<std::uint8_t, 16> bytes) {
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += "0123456789ABCDEF"[bytes[i] >> 4];
        text += "0123456789ABCDEF"[bytes[i] & 0xF];
    }
    return text;
}

OpenCoreConfig buildOpenCoreConfig(const ConfigPlan& plan, const SystemSnapshot& snapshot,
                                   const SsdtSet& ssdts, const ConfigIdentity& identity) {
    OpenCoreConfig config;
    if (!plan.available) {
        return config;
    }
    const std::string codename =
        snapshot.cpu && !snapshot.cpu->empty() ? snapshot.cpu->front().codename.value_or("") : "";
    const ColumnChoice choice = columnOf(plan.target, codename);
    if (choice.standIn) {
        config.unconfirmed.push_back(choice.standIn);
    }
    Facts facts{plan, snapshot, choice.column, {}, {}, {}};
    if (snapshot.motherboard) {
        facts.chipset = snapshot.motherboard->chipset;
        facts.boardMaker = asciiLower(snapshot.motherboard->manufacturer);
    }
    if (snapshot.system) {
        facts.systemMaker = asciiLower(snapshot.system->manufacturer);
    }
    facts.dell = facts.systemMaker.starts_with("dell") || facts.boardMaker.starts_with("dell");
    facts.hp = facts.systemMaker.starts_with("hp") || facts.systemMaker.starts_with("hewlett") ||
               facts.boardMaker.starts_with("hp") || facts.boardMaker.starts_with("hewlett");
    config.root = PlistDict{{"ACPI", acpiSection(facts, ssdts, config)},
                            {"Booter", booterSection(facts, config)},
                            {"DeviceProperties", devicePropertiesSection(plan)},
                            {"Kernel", kernelSection(facts, config)},
                            {"Misc", miscSection(facts, config)},
                            {"NVRAM", nvramSection(facts, config)},
                            {"PlatformInfo", platformInfoSection(facts, identity, config)},
                            {"UEFI", uefiSection(facts, config)}};
    return config;
}

} // namespace quelbo
