#include "knowledge/advice/config_plan.h"

#include "knowledge/advice/assessment.h"
#include "knowledge/configuration/config_fragment.h"

#include "knowledge/identification/gpu_identifier.h"
#include "knowledge/identification/id_lists.h"
// The plan is read as the user reads it: in its text form.
#include "presentation/advice_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace quelbo {
namespace {

// A whole machine in a few lines: processor, board, graphics adapters (identified as a
// detection identifies them, with their paths), audio codec and its controller's path, network
// and Bluetooth IDs, disks, input devices and firmware.
struct PlanGpuFixture {
    const char* name;
    const char* deviceId;
    const char* pciPath;
    const char* acpiPath = nullptr;
};

struct PlanMachine {
    const char* title;
    const char* cpuName;
    const char* cpuCaption;
    const char* cpuCodename;
    int cores;
    bool laptop;
    const char* chipset;
    const char* board; // product
    std::vector<PlanGpuFixture> gpus;
    const char* codec = "10EC-1220";
    std::vector<std::pair<const char*, const char*>> network = {};
    std::vector<std::pair<const char*, const char*>> bluetooth = {};
    std::vector<std::pair<const char*, const char*>> input = {}; // name, Device Type
    bool secureBoot = false;
};

SystemSnapshot planSnapshotOf(const PlanMachine& m) {
    SystemSnapshot snapshot;
    CpuInfo cpu;
    const std::string name = m.cpuName;
    cpu.manufacturer = name.find("AMD") != std::string::npos ? "AuthenticAMD" : "GenuineIntel";
    cpu.name = name;
    cpu.caption = m.cpuCaption;
    cpu.codename = m.cpuCodename;
    cpu.numberOfCores = m.cores;
    cpu.simdFeatures = "SSE3, SSSE3, SSE4.1, SSE4.2, AVX, AVX2";
    snapshot.cpu = CpuList{cpu};
    MotherboardInfo board;
    board.platform = m.laptop ? "Laptop" : "Desktop";
    board.chipset = m.chipset;
    board.product = m.board;
    board.manufacturer = "ASRock";
    snapshot.motherboard = board;
    GpuList gpus;
    for (const PlanGpuFixture& fixture : m.gpus) {
        GpuDevice gpu = GpuDevice::fromJson(
            GpuIdentifier().identifyGpu(fixture.deviceId, &pciIdList()).toJson());
        gpu.pciPath = fixture.pciPath;
        if (fixture.acpiPath) {
            gpu.acpiPath = fixture.acpiPath;
        }
        gpus.insert(fixture.name, gpu);
    }
    snapshot.gpu = gpus;
    NetworkList network;
    for (const auto& [adapterName, id] : m.network) {
        NetworkDevice adapter;
        adapter.deviceId = id;
        network.insert(adapterName, adapter);
    }
    snapshot.network = network;
    BluetoothList bluetooth;
    for (const auto& [adapterName, id] : m.bluetooth) {
        BluetoothDevice adapter;
        adapter.deviceId = id;
        bluetooth.insert(adapterName, adapter);
    }
    snapshot.bluetooth = bluetooth;
    AudioDevice audio;
    audio.deviceId = m.codec;
    audio.pciPath = "PciRoot(0x0)/Pci(0x1f,0x3)";
    snapshot.audio = AudioList{};
    snapshot.audio->insert("High Definition Audio", audio);
    DiskInfo disk;
    disk.friendlyName = "WD_BLACK SN770 1TB";
    disk.busType = "NVMe";
    snapshot.disk = DiskList{disk};
    snapshot.ahci = true;
    snapshot.secureBoot = m.secureBoot;
    snapshot.csm = false;
    return snapshot;
}

Json inputMapOf(const PlanMachine& m) {
    Json input = Json::object();
    for (const auto& [name, type] : m.input) {
        input[name] = Json{{"Bus Type", "ACPI"}, {"Device", "ELAN962C"}, {"Device Type", type}};
    }
    return Json{{"Input", input}};
}

constexpr const char* kIgpuPath = "PciRoot(0x0)/Pci(0x2,0x0)";
constexpr const char* kSlotPath = "PciRoot(0x0)/Pci(0x1,0x0)/Pci(0x0,0x0)";

// A machine and what its plan must say.
struct PlanCase {
    PlanMachine machine;
    // The SMBIOS steps in order; "" for a step whose model no source names.
    std::vector<const char*> models;
    // Substrings the plan's text must hold, and must not.
    std::vector<const char*> lines;
    std::vector<const char*> absent = {};
};

// Checks the plan of the case's machine against it; gives the assessment for further checks.
Assessment expectPlan(const PlanCase& c) {
    const Assessment assessment = assessSnapshot(planSnapshotOf(c.machine), inputMapOf(c.machine));
    const ConfigPlan& plan = assessment.plan;
    EXPECT_EQ(assessment.conclusion.verdict, ConclusionVerdict::Runs) << c.machine.title;
    EXPECT_TRUE(plan.available) << c.machine.title << ": " << plan.unavailable;
    const std::string text = planText(plan);
    std::vector<std::string> models;
    for (const SmbiosStep& step : plan.smbios) {
        models.push_back(step.model);
    }
    EXPECT_EQ(models, std::vector<std::string>(c.models.begin(), c.models.end()))
        << c.machine.title << "\n"
        << text;
    for (const char* line : c.lines) {
        EXPECT_NE(text.find(line), std::string::npos) << c.machine.title << ": no " << line << "\n"
                                                      << text;
    }
    for (const char* absent : c.absent) {
        EXPECT_EQ(text.find(absent), std::string::npos) << c.machine.title << ": " << absent << "\n"
                                                        << text;
    }
    return assessment;
}

TEST(ConfigPlanTest, PlansWholeMachinesAsThoseWhoKnowTheFieldWould) {
    const PlanCase cases[] = {
        {{"Coffee Lake desktop, UHD 630 drives the display",
          "Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz",
          "Intel64 Family 6 Model 158 Stepping 10",
          "Coffee Lake-S",
          6,
          false,
          "Z390",
          "Z390 Pro4",
          {{"Intel(R) UHD Graphics 630", "8086-3E92", kIgpuPath}},
          "10EC-1220",
          {{"Intel(R) Ethernet Connection (7) I219-V", "8086-15BC"}}},
         {"iMac19,1", ""},
         {"SSDT-PLUG  [", "SSDT-EC-USBX-DESKTOP", "SSDT-AWAC  [Z390]", "SSDT-PMC  [Z390]",
          "PciRoot(0x0)/Pci(0x2,0x0)  [Intel(R) UHD Graphics 630]\n    AAPL,ig-platform-id = "
          "07009B3E",
          "黑屏时改试 00009B3E", "可选 device-id 9B3E0000",
          "PciRoot(0x0)/Pci(0x1f,0x3)  [High Definition Audio (ALC1220)]\n    layout-id = 01000000",
          "[Intel(R) Ethernet Connection (7) I219-V]", "SMCProcessor", "NVMeFix  [WD_BLACK",
          "DevirtualiseMmio", "最后支持 macOS 15 (推断)", "DVMT Pre-Allocated 64MB",
          "关闭 CFG Lock"},
         {"device-id = ", "SMCBatteryManager", "agdpmod", "ProvideCurrentCpuInfo"}},
        {{"Comet Lake desktop, an RX 6600 XT drives the display, the UHD 630 headless",
          "Intel(R) Core(TM) i7-10700K CPU @ 3.80GHz",
          "Intel64 Family 6 Model 165 Stepping 5",
          "Comet Lake-S",
          8,
          false,
          "Z490",
          "Z490 Steel Legend",
          {{"Intel(R) UHD Graphics 630", "8086-9BC5", kIgpuPath},
           {"AMD Radeon RX 6600 XT", "1002-73FF", kSlotPath}}},
         {"iMac20,1"},
         {"AAPL,ig-platform-id = 0300C89B (data)  原因: 台式机核显无头模式: AMD Radeon RX 6600 XT",
          "agdpmod=pikera  [AMD Radeon RX 6600 XT]", "SSDT-AWAC", "SSDT-EC-USBX-DESKTOP",
          "核显无头模式不需要帧缓冲补丁"},
         {"SSDT-PMC", "device-id = ", "macOS 26 之后"}},
        {{"Comet Lake desktop with ten cores: the guide's pages disagree",
          "Intel(R) Core(TM) i9-10900K CPU @ 3.70GHz",
          "Intel64 Family 6 Model 165 Stepping 5",
          "Comet Lake-S",
          10,
          false,
          "Z490",
          "Z490 Steel Legend",
          {{"Intel(R) UHD Graphics 630", "8086-9BC5", kIgpuPath}}},
         {"iMac20,2"},
         {"iMac20,2  原因: Comet Lake 台式机, 10 核", "两者不一致, 未经确认"}},
        // An F-series processor has no iGPU: every iMac model assumes one.
        {{"Comet Lake F-series with ten cores and an RX 580",
          "Intel(R) Core(TM) i9-10850KF CPU @ 3.60GHz",
          "Intel64 Family 6 Model 165 Stepping 5",
          "Comet Lake-S",
          10,
          false,
          "Z490",
          "Z490 Steel Legend",
          {{"Radeon RX 580 Series", "1002-67DF", kSlotPath}}},
         {"MacPro7,1"},
         {"MacPro7,1  原因: 核显未启用或没有驱动, 独立显卡 (Polaris 及更新) 负责一切"},
         {"iMac20", "AAPL,ig-platform-id", "DVMT"}},
        {{"Comet Lake laptop, UHD 620 beside an MX250",
          "Intel(R) Core(TM) i7-10510U CPU @ 1.80GHz",
          "Intel64 Family 6 Model 142 Stepping 12",
          "Comet Lake-U",
          4,
          true,
          "Comet Lake",
          "MACHC-WAE9LP-PCB",
          {{"Intel(R) UHD Graphics 620", "8086-9B41", kIgpuPath},
           {"NVIDIA GeForce MX250", "10DE-1D13", "PciRoot(0x0)/Pci(0x1c,0x0)/Pci(0x0,0x0)",
            "\\_SB.PCI0.RP01.PXSX"}},
          "10EC-0256",
          {{"Intel(R) Wi-Fi 6 AX201 160MHz", "8086-02F0"}},
          {{"Intel(R) Wireless Bluetooth(R)", "8087-0026"}},
          {{"Standard PS/2 Keyboard", "PS/2"}, {"HID-compliant touch pad", "I2C HID Device"}},
          true},
         {"MacBookPro16,3", ""},
         {"AAPL,ig-platform-id = 00009B3E",
          "device-id = 9B3E0000 (data)  原因: Comet Lake 的 UHD 620", "layout-id = 05000000",
          "SSDT-dGPU-Off (\\_SB.PCI0.RP01.PXSX)  [NVIDIA GeForce MX250]",
          "-wegnoegpu  [NVIDIA GeForce MX250]", "SMCBatteryManager", "ECEnabler",
          "VoodooPS2Controller  [Standard PS/2 Keyboard]",
          "VoodooI2C + VoodooI2CHID  [HID-compliant touch pad (ELAN962C)]", "SSDT-GPI0",
          "SSDT-EC-USBX-LAPTOP", "SSDT-PNLF", "SSDT-AWAC", "AirportItlwm  [Intel(R) Wi-Fi 6 AX201",
          "BlueToolFixup", "-ibtcompatbeta", "关闭安全启动"},
         {"SSDT-PMC", "SSDT-EC-USBX-DESKTOP", "MX250]\n    "}},
        {{"Alder Lake desktop, an RX 6800 XT drives the display, the UHD 770 has no driver",
          "12th Gen Intel(R) Core(TM) i7-12700K",
          "Intel64 Family 6 Model 151 Stepping 2",
          "Alder Lake-S",
          12,
          false,
          "Z690",
          "Z690 Steel Legend",
          {{"Intel(R) UHD Graphics 770", "8086-4680", kIgpuPath},
           {"AMD Radeon RX 6800 XT", "1002-73BF", kSlotPath}}},
         {"MacPro7,1"},
         {"SSDT-PLUG-ALT", "ProvideCurrentCpuInfo = YES", "CpuTopologyRebuild", "CPUFriend",
          "MacPro7,1  原因: 大小核处理器", "社区配置用 MacPro7,1 或 iMacPro1,1", "(未经确认)",
          "agdpmod=pikera"},
         {"AAPL,ig-platform-id", "UHD Graphics 770]", "SSDT-PLUG  [", "DVMT"}},
        {{"Ryzen desktop with 16 cores and an RX 6600 on B550",
          "AMD Ryzen 9 5950X 16-Core Processor",
          "AMD64 Family 25 Model 33 Stepping 0",
          "Vermeer",
          16,
          false,
          "AMD",
          "B550 Steel Legend",
          {{"AMD Radeon RX 6600", "1002-73FF", kSlotPath}},
          "10EC-0897",
          {{"Realtek PCIe 2.5GbE Family Controller", "10EC-8125"}}},
         {"MacPro7,1"},
         {"B8000000 0000 → B8100000 0000", "BA000000 0000 → BA100000 0000",
          "BA000000 0090 → BA100000 0090", "BA000000 00 → BA100000 00",
          "物理核心数 16 (十六进制 10)", "ProvideCurrentCpuInfo = YES",
          "DummyPowerManagement = YES", "SSDT-CPUR", "SSDT-EC-USBX-DESKTOP",
          "AppleMCEReporterDisabler", "LucyRTL8125Ethernet", "layout-id = 0B000000",
          "麦克风很少能用", "关闭 IOMMU"},
         {"SSDT-PLUG", "SMCProcessor", "CFG Lock", "AAPL,ig-platform-id"}},
        {{"Haswell desktop, HD 4600 alone: up to 12",
          "Intel(R) Core(TM) i5-4590 CPU @ 3.30GHz",
          "Intel64 Family 6 Model 60 Stepping 3",
          "Haswell",
          4,
          false,
          "B85",
          "B85M-G",
          {{"Intel(R) HD Graphics 4600", "8086-0412", kIgpuPath}},
          "10EC-0887"},
         {"iMac14,4", "iMac16,2"},
         {"macOS 11 之后: iMac16,2", "AAPL,ig-platform-id = 0300220D", "SSDT-EC-DESKTOP",
          "SSDT-PLUG", "layout-id = 01000000", "AppleXcpmCfgLock"},
         {"USBX", "SSDT-AWAC", "iMac18,1"}},
        {{"Haswell desktop with an RX 580: the model changes after 11 and after 12",
          "Intel(R) Core(TM) i7-4770K CPU @ 3.50GHz",
          "Intel64 Family 6 Model 60 Stepping 3",
          "Haswell",
          4,
          false,
          "Z87",
          "Z87 Extreme4",
          {{"Intel(R) HD Graphics 4600", "8086-0412", kIgpuPath},
           {"Radeon RX 580 Series", "1002-67DF", kSlotPath}},
          "10EC-0887"},
         {"iMac15,1", "iMac17,1", "MacPro7,1"},
         {"macOS 12 之后: MacPro7,1", "AAPL,ig-platform-id = 04001204", "配置片段使用 MacPro7,1"},
         {"agdpmod"}},
    };
    for (const PlanCase& c : cases) {
        const Assessment assessment = expectPlan(c);
        // The fragment names the model of the newest release the machine runs.
        std::string model;
        for (const char* candidate : c.models) {
            model = std::string_view(candidate).empty() ? model : candidate;
        }
        EXPECT_NE(configFragment(assessment.plan).find("<string>" + model + "</string>"),
                  std::string::npos)
            << c.machine.title;
    }
}

// The plan's text for a machine, with its input map when it has one.
std::string planTextOf(const SystemSnapshot& snapshot, const Json& maps = Json()) {
    return planText(assessSnapshot(snapshot, maps).plan);
}

// Rows that were wrong against the sourced sheet (macos-config-facts.md), one case per finding,
// the sheet's section in the comment.
TEST(ConfigPlanTest, FollowsTheSheetWhereItsTablesWereWrong) {
    const PlanCase cases[] = {
        // §3a/§3b: the Haswell-ULT HD 4400 (0A16) is driven, with the laptop ID and the HD 4600
        // device-id; §1d: MacBookAir6,2, then MacBookPro11,4 for 12.
        {{"Haswell-U laptop, HD 4400",
          "Intel(R) Core(TM) i5-4200U CPU @ 1.60GHz",
          "Intel64 Family 6 Model 69 Stepping 1",
          "Haswell-ULT",
          2,
          true,
          "Lynx Point-LP",
          "",
          {{"Intel(R) HD Graphics 4400", "8086-0A16", kIgpuPath}},
          "10EC-0282"},
         {"MacBookAir6,2", "MacBookPro11,4"},
         {"AAPL,ig-platform-id = 0600260A", "device-id = 12040000", "framebuffer-cursormem"}},
        // §1b/§3a: a desktop with a mobile processor takes the NUC column: Macmini8,1 and
        // 07009B3E; §3b: its UHD 620 still needs 9B3E0000; no panel, so no PNLF.
        {{"Comet Lake NUC, UHD 620",
          "Intel(R) Core(TM) i7-10710U CPU @ 1.10GHz",
          "Intel64 Family 6 Model 166 Stepping 0",
          "Comet Lake-U",
          6,
          false,
          "Comet Lake",
          "NUC10i7FNB",
          {{"Intel(R) UHD Graphics", "8086-9BCA", kIgpuPath}},
          "10EC-0256"},
         {"Macmini8,1", ""},
         {"AAPL,ig-platform-id = 07009B3E", "device-id = 9B3E0000", "NUC 类小主机"},
         {"SSDT-PNLF", "SMCBatteryManager", "iMac20,1"}},
        // §3b: Skylake on 13 and later poses as Kaby Lake (platform-id and device-id).
        {{"Skylake desktop, HD 530 headless beside an RX 580",
          "Intel(R) Core(TM) i7-6700K CPU @ 4.00GHz",
          "Intel64 Family 6 Model 94 Stepping 3",
          "Skylake-S",
          4,
          false,
          "Z170",
          "Z170 Pro4",
          {{"Intel(R) HD Graphics 530", "8086-1912", kIgpuPath},
           {"Radeon RX 580 Series", "1002-67DF", kSlotPath}}},
         {"iMac17,1", "iMac18,3", ""},
         {"AAPL,ig-platform-id = 03001259", "device-id = 12590000", "-igfxsklaskbl"},
         {"01001219"}},
        // §1d: Sandy Bridge M (35 W) is MacBookPro8,1; §2c: XOSI and the IRQ SSDT; §2a/§3b: a
        // Sandy Bridge processor on a 7-series chipset needs SSDT-IMEI and IMEI 3A1C0000.
        {{"Sandy Bridge laptop on HM76",
          "Intel(R) Core(TM) i5-2520M CPU @ 2.50GHz",
          "Intel64 Family 6 Model 42 Stepping 7",
          "Sandy Bridge",
          2,
          true,
          "HM76",
          "",
          {{"Intel(R) HD Graphics 3000", "8086-0126", kIgpuPath}},
          "10EC-0269"},
         {"MacBookPro8,1"},
         {"AAPL,snb-platform-id = 00000100", "SSDT-XOSI", "SSDT-HPET", "SSDT-IMEI  [HM76]",
          "PciRoot(0x0)/Pci(0x16,0x0)  [IMEI]\n    device-id = 3A1C0000", "AppleCpuPmCfgLock"}},
        // §1d: Ivy Bridge QM (45 W) is MacBookPro10,1, then for Big Sur a Haswell model;
        // §3a: 09006601 for some eDP panels.
        {{"Ivy Bridge laptop",
          "Intel(R) Core(TM) i7-3610QM CPU @ 2.30GHz",
          "Intel64 Family 6 Model 58 Stepping 9",
          "Ivy Bridge",
          4,
          true,
          "HM77",
          "",
          {{"Intel(R) HD Graphics 4000", "8086-0166", kIgpuPath}},
          "10EC-0269"},
         {"MacBookPro10,1", "MacBookPro11,4"},
         {"AAPL,ig-platform-id = 03006601", "黑屏时改试 09006601"},
         {"SSDT-IMEI"}},
        // §1d: the Ice Lake Y parts are the guide's MacBookAir9,1.
        {{"Ice Lake Y laptop",
          "Intel(R) Core(TM) i5-1030NG7 CPU @ 1.10GHz",
          "Intel64 Family 6 Model 126 Stepping 5",
          "Ice Lake-U",
          4,
          true,
          "Ice Lake",
          "",
          {{"Intel(R) Iris(R) Plus Graphics", "8086-8A52", kIgpuPath}},
          "10EC-0256"},
         {"MacBookAir9,1", ""},
         {"AAPL,ig-platform-id = 0000528A"}},
        // The U parts take MacBookPro16,2, and the plan says why not MacBookAir9,1.
        {{"Ice Lake U laptop",
          "Intel(R) Core(TM) i7-1065G7 CPU @ 1.30GHz",
          "Intel64 Family 6 Model 126 Stepping 5",
          "Ice Lake-U",
          4,
          true,
          "Ice Lake",
          "",
          {{"Intel(R) Iris(R) Plus Graphics", "8086-8A52", kIgpuPath}},
          "10EC-0256"},
         {"MacBookPro16,2"},
         {"MacBookAir9,1 是 12 W 的 Y 系列机型"}},
        // §2b/§2d: X79 gets SSDT-EC and SSDT-UNC, never USBX or a CPU-PM table; its page
        // names both CFG Lock quirks; §6f: XHCI-unsupported.
        {{"Ivy Bridge-E desktop on X79 with an RX 580",
          "Intel(R) Core(TM) i7-4930K CPU @ 3.40GHz",
          "Intel64 Family 6 Model 62 Stepping 4",
          "Ivy Bridge-E",
          6,
          false,
          "X79",
          "X79 Extreme6",
          {{"Radeon RX 580 Series", "1002-67DF", kSlotPath}},
          "10EC-0898"},
         {"MacPro6,1"},
         {"SSDT-EC-DESKTOP", "SSDT-UNC  [X79]", "XHCI-unsupported  [X79]",
          "AppleCpuPmCfgLock = YES 与 AppleXcpmCfgLock = YES"},
         {"USBX", "CPU-PM", "SSDT-PLUG"}},
        // §6a: the I219 gets IntelMausi, the I211 SmallTreeIntel82576 up to 11 and AppleIGB from
        // 12, the I210 nothing, the I350 and the I225-V their device-ids (the I225-V also
        // e1000=0 and the old I210 kext from 13), the Killer E3000 a driver marked unconfirmed;
        // §6b: the BCM4352 AirportBrcmFixup, the BCM20702 BrcmPatchRAM in its load order.
        {{"Comet Lake desktop with every kind of adapter",
          "Intel(R) Core(TM) i7-10700K CPU @ 3.80GHz",
          "Intel64 Family 6 Model 165 Stepping 5",
          "Comet Lake-S",
          8,
          false,
          "Z490",
          "Z490 Steel Legend",
          {{"Intel(R) UHD Graphics 630", "8086-9BC5", kIgpuPath}},
          "10EC-0B00",
          {{"I219-V", "8086-15BC"},
           {"I211", "8086-1539"},
           {"I210", "8086-1533"},
           {"I350", "8086-1521"},
           {"I225-V", "8086-15F3"},
           {"Killer E3000", "10EC-3000"},
           {"DW1560", "14E4-43B1"},
           {"BCM94350ZAE", "14E4-43A3"}},
          {{"BCM20702", "0A5C-21E8"}}},
         {"iMac20,1"},
         {"IntelMausi  [I219-V]", "SmallTreeIntel82576  [I211]", "AppleIGB  [I211]", "33150000",
          "F2150000", "dk.e1000=0  [I225-V]", "e1000=0  [I225-V]",
          "AppleIntelI210Ethernet (取自旧版 macOS)  [I225-V]",
          "LucyRTL8125Ethernet  [Killer E3000]  原因: Killer E3000 (RTL8125 核心): "
          "指南没有给出驱动",
          "AirportBrcmFixup  [DW1560]", "BlueToolFixup  [BCM20702]", "pci-aspm-default = 00",
          "BrcmFirmwareData + BrcmPatchRAM3  [BCM20702]",
          // §7: 0B00 is the ALCS1200A.
          "[High Definition Audio (ALCS1200A)]\n    layout-id = 01000000"},
         {"[I210]", "AppleIntelE1000e", "XHCI-unsupported"}},
        // §4a: the RX 6650 XT poses as the RX 6600 XT, Lexa as the RX 550.
        {{"Comet Lake desktop, RX 6650 XT",
          "Intel(R) Core(TM) i7-10700K CPU @ 3.80GHz",
          "Intel64 Family 6 Model 165 Stepping 5",
          "Comet Lake-S",
          8,
          false,
          "Z490",
          "Z490 Steel Legend",
          {{"AMD Radeon RX 6650 XT", "1002-73EF", kSlotPath}}},
         {"MacPro7,1"},
         {"[AMD Radeon RX 6650 XT]\n    device-id = FF730000", "agdpmod=pikera"}},
        {{"Haswell desktop, Radeon 550 (Lexa)",
          "Intel(R) Core(TM) i5-4590 CPU @ 3.30GHz",
          "Intel64 Family 6 Model 60 Stepping 3",
          "Haswell",
          4,
          false,
          "B85",
          "B85M-G",
          {{"Radeon 550", "1002-699F", kSlotPath}}},
         {"iMac15,1", "iMac17,1", "MacPro7,1"},
         {"[Radeon 550]\n    device-id = FF670000", "-radcodec  [Radeon 550]"}},
        // §6f: X99 boards need XHCI-unsupported too.
        {{"Haswell-E desktop on X99 with an RX 580",
          "Intel(R) Core(TM) i7-5820K CPU @ 3.30GHz",
          "Intel64 Family 6 Model 63 Stepping 2",
          "Haswell-E",
          6,
          false,
          "X99",
          "X99 Taichi",
          {{"Radeon RX 580 Series", "1002-67DF", kSlotPath}}},
         {"iMacPro1,1", ""},
         {"XHCI-unsupported  [X99]", "SSDT-EC-USBX-DESKTOP", "SSDT-UNC  [X99]", "SSDT-RTC0-RANGE"}},
    };
    for (const PlanCase& c : cases) {
        const Assessment assessment = expectPlan(c);
        // §6b: Sonoma removed the Broadcom Wi-Fi support; the conclusion says so for a machine
        // that runs later releases.
        const bool dw1560 =
            std::any_of(c.machine.network.begin(), c.machine.network.end(),
                        [](const auto& adapter) { return std::string(adapter.first) == "DW1560"; });
        const bool saysSo =
            std::any_of(assessment.conclusion.notWorking.begin(),
                        assessment.conclusion.notWorking.end(), [](const ConclusionItem& item) {
                            return item.text.starts_with("DW1560 在 macOS 13 之后的版本不工作");
                        });
        EXPECT_EQ(saysSo, dw1560) << c.machine.title;
    }
}

// §3a: a Sandy Bridge laptop drives a panel from 1600×900 up over a dual link; an Ivy Bridge
// one takes 04006601 for it.
TEST(ConfigPlanTest, GivesTheLargerPanelsTheirOwnGraphicsValues) {
    const auto withPanel = [](SystemSnapshot snapshot, const char* resolution) {
        MonitorInfo panel;
        panel.resolution = resolution;
        snapshot.monitor = MonitorList{};
        snapshot.monitor->insert("Built-in panel", panel);
        return planTextOf(snapshot);
    };
    const SystemSnapshot sandy =
        planSnapshotOf({"Sandy Bridge laptop",
                        "Intel(R) Core(TM) i7-2720QM CPU @ 2.20GHz",
                        "Intel64 Family 6 Model 42 Stepping 7",
                        "Sandy Bridge",
                        4,
                        true,
                        "HM65",
                        "",
                        {{"Intel(R) HD Graphics 3000", "8086-0126", kIgpuPath}},
                        "10EC-0269"});
    EXPECT_NE(withPanel(sandy, "1600x900").find("AAPL00,DualLink = 01000000"), std::string::npos);
    EXPECT_EQ(withPanel(sandy, "1366x768").find("DualLink"), std::string::npos);
    const SystemSnapshot ivy =
        planSnapshotOf({"Ivy Bridge laptop",
                        "Intel(R) Core(TM) i5-3320M CPU @ 2.60GHz",
                        "Intel64 Family 6 Model 58 Stepping 9",
                        "Ivy Bridge",
                        2,
                        true,
                        "QM77",
                        "",
                        {{"Intel(R) HD Graphics 4000", "8086-0166", kIgpuPath}},
                        "10EC-0269"});
    const std::string large = withPanel(ivy, "1920x1080");
    EXPECT_NE(large.find("AAPL,ig-platform-id = 04006601"), std::string::npos) << large;
    // The 35 W dual core is the MacBookPro10,2 of the guide's table.
    EXPECT_NE(large.find("MacBookPro10,2"), std::string::npos) << large;
}

// §2a/§6d and the Comet Lake ThinkPad's touchpad: a device behind the PS/2 controller that
// Windows lists by its ACPI ID on its maker's driver is still PS/2; Synaptics SMBus touchpads
// add VoodooRMI, ELAN SMBus ones VoodooSMBus.
TEST(ConfigPlanTest, TellsPs2DevicesByTheirAcpiIdsAsWell) {
    PlanMachine laptop{"Comet Lake ThinkPad",
                       "Intel(R) Core(TM) i7-10510U CPU @ 1.80GHz",
                       "Intel64 Family 6 Model 142 Stepping 12",
                       "Comet Lake-U",
                       4,
                       true,
                       "Comet Lake",
                       "20R1",
                       {{"Intel(R) UHD Graphics", "8086-9B41", kIgpuPath}},
                       "10EC-0257"};
    const Json maps = Json::parse(R"j({"Input": {
        "Synaptics SMBus TouchPad": {"Bus Type": "ACPI", "Device": "LEN2068", "Device Type": ""},
        "ELAN SMBus TouchPad": {"Bus Type": "ACPI", "Device": "ETD0108", "Device Type": ""},
        "Logitech USB Receiver": {"Bus Type": "USB", "Device ID": "046D-C52B"}}})j");
    const std::string text = planTextOf(planSnapshotOf(laptop), maps);
    for (const char* line :
         {"VoodooPS2Controller  [Synaptics SMBus TouchPad, ELAN SMBus TouchPad]",
          "VoodooRMI  [Synaptics SMBus TouchPad]", "VoodooSMBus  [ELAN SMBus TouchPad]"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    EXPECT_EQ(text.find("Logitech"), std::string::npos) << text;
}

// The report's "Plan" object: its sections in the order config.plist has them, the device
// properties by path, and a laptop detected without its input devices getting the PS/2 kext as
// a guess.
TEST(ConfigPlanTest, KeepsItsJsonFormAndGuessesALaptopsKeyboard) {
    const PlanMachine laptop{"Haswell laptop",
                             "Intel(R) Core(TM) i7-4710HQ CPU @ 2.50GHz",
                             "Intel64 Family 6 Model 60 Stepping 3",
                             "Haswell",
                             4,
                             true,
                             "HM87",
                             "",
                             {{"Intel(R) HD Graphics 4600", "8086-0416", kIgpuPath}},
                             "10EC-0282"};
    const SystemSnapshot snapshot = planSnapshotOf(laptop);
    const Json json = planJson(assessSnapshot(snapshot).plan);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Available", "SMBIOS", "SystemProductName", "Kexts",
                                              "SSDTs", "DeviceProperties", "BootArgs", "Quirks",
                                              "Firmware", "NVRAM"}));
    EXPECT_EQ(json["SystemProductName"], "MacBookPro11,4");
    const Json& igpu = json["DeviceProperties"][0];
    EXPECT_EQ(igpu["Path"], kIgpuPath);
    EXPECT_EQ(igpu["Properties"][0]["Data"], "0600260A"); // HD 4600 in a laptop
    EXPECT_EQ(igpu["Properties"][1]["Key"], "device-id");
    EXPECT_EQ(igpu["Properties"][1]["Data"], "12040000");
    EXPECT_EQ(igpu["Properties"][2]["Key"], "framebuffer-cursormem");
    bool guessed = false;
    for (const Json& kext : json["Kexts"]) {
        guessed = guessed || (kext["Name"] == "VoodooPS2Controller" && kext["Unconfirmed"] == true);
    }
    EXPECT_TRUE(guessed) << json["Kexts"].dump();
}

// Where macOS cannot be used properly there is no plan, only why and what would change it.
TEST(ConfigPlanTest, GivesNoPlanWithoutARange) {
    PlanMachine alderLake{"Alder Lake with only a GTX 1080",
                          "12th Gen Intel(R) Core(TM) i7-12700K",
                          "Intel64 Family 6 Model 151 Stepping 2",
                          "Alder Lake-S",
                          12,
                          false,
                          "Z690",
                          "Z690",
                          {{"NVIDIA GeForce GTX 1080", "10DE-1B80", kSlotPath},
                           {"Intel(R) UHD Graphics 770", "8086-4680", kIgpuPath}}};
    alderLake.secureBoot = true; // an action that changes nothing about the graphics
    const SystemSnapshot snapshot = planSnapshotOf(alderLake);
    const ConfigPlan plan = assessSnapshot(snapshot).plan;
    EXPECT_FALSE(plan.available);
    EXPECT_TRUE(plan.kexts.empty() && plan.smbios.empty() && plan.deviceProperties.empty());
    EXPECT_NE(plan.unavailable.find("没有图形加速"), std::string::npos) << plan.unavailable;
    EXPECT_NE(plan.unavailable.find("换一块受支持的独立显卡"), std::string::npos)
        << plan.unavailable;
    EXPECT_EQ(planText(plan), plan.unavailable + "\n");
    EXPECT_EQ(planJson(plan), (Json{{"Available", false}, {"Reason", plan.unavailable}}));
    const std::string fragment = configFragment(plan);
    EXPECT_NE(fragment.find("<plist version=\"1.0\">\n<dict>\n</dict>\n</plist>"),
              std::string::npos)
        << fragment;
}

// The fragment's values in the types OpenCore expects: IDs as base64 data of their bytes,
// boot-args as one escaped string.
TEST(ConfigPlanTest, WritesTheFragmentsValuesInTheirPlistTypes) {
    ConfigPlan plan;
    plan.available = true;
    plan.smbios = {{"iMac20,1", "26", "", false}};
    plan.deviceProperties = {
        {"PciRoot(0x0)/Pci(0x2,0x0)",
         "UHD 630",
         {{"AAPL,ig-platform-id", "0300C89B", ""}, {"device-id", "9B3E0000", ""}},
         ""},
        {"PciRoot(0x0)/Pci(0x1f,0x3)", "ALC897", {{"layout-id", "0B000000", ""}}, ""}};
    plan.bootArgs = {{"agdpmod=pikera", "", "", false}, {"a<b&c>\"d\"", "", "", false}};
    const std::string fragment = configFragment(plan);
    for (const char* expected : {
             "<key>PciRoot(0x0)/Pci(0x2,0x0)</"
             "key>\n\t\t\t<dict>\n\t\t\t\t<key>AAPL,ig-platform-id</key>"
             "\n\t\t\t\t<data>AwDImw==</data>\n\t\t\t\t<key>device-id</"
             "key>\n\t\t\t\t<data>mz4AAA==</data>",
             "<key>layout-id</key>\n\t\t\t\t<data>CwAAAA==</data>",
             "<key>7C436110-AB2A-4BBB-A880-FE41995C9F82</"
             "key>\n\t\t\t<dict>\n\t\t\t\t<key>boot-args</key>"
             "\n\t\t\t\t<string>agdpmod=pikera a&lt;b&amp;c&gt;&quot;d&quot;</string>",
             "<key>PlatformInfo</key>\n\t<dict>\n\t\t<key>Generic</key>\n\t\t<dict>\n\t\t\t<key>"
             "SystemProductName</key>\n\t\t\t<string>iMac20,1</string>",
         }) {
        EXPECT_NE(fragment.find(expected), std::string::npos) << expected << "\n" << fragment;
    }
    EXPECT_EQ(fragment.find("Kernel"), std::string::npos);
    EXPECT_EQ(fragment.find("Serial"), std::string::npos);
}

} // namespace
} // namespace quelbo
