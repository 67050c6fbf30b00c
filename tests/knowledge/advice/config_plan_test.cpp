#include "knowledge/advice/config_plan.h"

#include "knowledge/advice/assessment.h"
#include "knowledge/configuration/config_fragment.h"

#include "knowledge/identification/gpu_identifier.h"
#include "knowledge/identification/id_lists.h"
// The plan is read as the user reads it: in its text form.
#include "presentation/advice_view.h"

#include <gtest/gtest.h>

#include <string>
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

TEST(ConfigPlanTest, PlansWholeMachinesAsThoseWhoKnowTheFieldWould) {
    struct Case {
        PlanMachine machine;
        // The SMBIOS steps in order; "" for a step whose model no source names.
        std::vector<const char*> models;
        // Substrings the plan's text must hold, and must not.
        std::vector<const char*> lines;
        std::vector<const char*> absent = {};
    };
    const Case cases[] = {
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
    for (const Case& c : cases) {
        const SystemSnapshot snapshot = planSnapshotOf(c.machine);
        const Assessment assessment = assessSnapshot(snapshot, inputMapOf(c.machine));
        ASSERT_EQ(assessment.conclusion.verdict, ConclusionVerdict::Runs) << c.machine.title;
        const ConfigPlan& plan = assessment.plan;
        const std::string text = planText(plan);
        ASSERT_TRUE(plan.available) << c.machine.title;
        std::vector<std::string> models;
        for (const SmbiosStep& step : plan.smbios) {
            models.push_back(step.model);
        }
        EXPECT_EQ(models, std::vector<std::string>(c.models.begin(), c.models.end()))
            << c.machine.title << "\n"
            << text;
        for (const char* line : c.lines) {
            EXPECT_NE(text.find(line), std::string::npos)
                << c.machine.title << ": no " << line << "\n"
                << text;
        }
        for (const char* absent : c.absent) {
            EXPECT_EQ(text.find(absent), std::string::npos)
                << c.machine.title << ": " << absent << "\n"
                << text;
        }
        // The fragment names the model of the newest release the machine runs.
        std::string model;
        for (const std::string& candidate : models) {
            model = candidate.empty() ? model : candidate;
        }
        EXPECT_NE(configFragment(plan).find("<string>" + model + "</string>"), std::string::npos)
            << c.machine.title;
    }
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
