/*
 * Runs short descriptions of whole machines through the compatibility judgement and checks the
 * verdict, the macOS range and the Chinese sentences that come out. snapshotOf turns a Machine
 * into the SystemSnapshot that a detection would fill, judgeParts judges that snapshot,
 * concludeMachine combines both, and allLines flattens the result into text that can be searched.
 * The first test is a table of machines with their expected answers. The second covers a snapshot
 * with nothing in it and the JSON form of a conclusion.
 */
#include "knowledge/advice/machine_conclusion.h"

#include "knowledge/identification/gpu_identifier.h"
#include "knowledge/identification/id_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelbo {
namespace {

// A whole machine in a few lines: its processor, board platform, graphics adapters (identified
// as a detection identifies them), network, Bluetooth and audio IDs, disks and firmware.
struct Machine {
    // Appears only in failure messages, so it can be reworded freely.
    const char* title;
    const char* cpuName;
    const char* cpuCaption;
    const char* cpuCodename;
    bool laptop;
    // The ID decides what the adapter is identified as; the name is the key in the snapshot and
    // the text expected back in the conclusion's sentences.
    std::vector<std::pair<const char*, const char*>> gpus; // name, device ID
    // The members from here on have defaults, so a case can stop after the graphics adapters.
    // Initialization is by position: a case that sets a later member has to spell out the ones
    // before it, and a new member belongs at the end unless the cases are edited too.
    std::vector<std::pair<const char*, const char*>> network = {};
    std::vector<const char*> audio = {};
    std::vector<std::pair<const char*, const char*>> disks = {}; // friendly name, bus type
    bool secureBoot = false;
    bool csm = false;
    // The cases spell the connected GPU exactly as in gpus, so that a monitor can be matched to
    // its adapter by name.
    std::vector<std::pair<const char*, const char*>> monitors = {}; // name, connected GPU
};

// Fills only the parts of the snapshot that the cases need and leaves the rest as a default
// snapshot has it. Above 4G Decoding is one example: nothing here sets it, yet two cases expect
// the advice to turn it on.
SystemSnapshot snapshotOf(const Machine& m) {
    SystemSnapshot snapshot;
    CpuInfo cpu;
    const std::string name = m.cpuName;
    // The vendor is derived from the marketing name: "AMD Ryzen 7 5800X 8-Core Processor" gives
    // AuthenticAMD, and a name without "AMD" counts as Intel.
    cpu.manufacturer = name.find("AMD") != std::string::npos ? "AuthenticAMD" : "GenuineIntel";
    cpu.name = name;
    cpu.caption = m.cpuCaption;
    cpu.codename = m.cpuCodename;
    // Each machine gets this same list, so no difference between the cases can come from it.
    cpu.simdFeatures = "SSE3, SSSE3, SSE4.1, SSE4.2, AVX, AVX2";
    snapshot.cpu = CpuList{cpu};
    MotherboardInfo board;
    board.platform = m.laptop ? "Laptop" : "Desktop";
    snapshot.motherboard = board;
    GpuList gpus;
    for (const auto& [gpuName, id] : m.gpus) {
        // The identifier's result becomes a GpuDevice by way of its JSON form, so the fixture
        // depends on toJson and fromJson agreeing on their keys. The identification works from the
        // ID and the PCI list and never sees the adapter's name.
        gpus.insert(gpuName,
                    GpuDevice::fromJson(GpuIdentifier().identifyGpu(id, &pciIdList()).toJson()));
    }
    snapshot.gpu = gpus;
    NetworkList network;
    for (const auto& [adapterName, id] : m.network) {
        NetworkDevice adapter;
        adapter.deviceId = id;
        network.insert(adapterName, adapter);
    }
    // Assigned even when the machine lists no adapters, as are the audio, disk and monitor lists
    // below.
    snapshot.network = network;
    AudioList audio;
    for (const char* id : m.audio) {
        AudioDevice device;
        device.deviceId = id;
        // The name is the same for each entry; no case lists more than one audio ID.
        audio.insert("High Definition Audio", device);
    }
    snapshot.audio = audio;
    DiskList disks;
    for (const auto& [diskName, bus] : m.disks) {
        DiskInfo disk;
        disk.friendlyName = diskName;
        disk.busType = bus;
        disks.push_back(disk);
    }
    snapshot.disk = disks;
    MonitorList monitors;
    for (const auto& [monitorName, gpuName] : m.monitors) {
        MonitorInfo monitor;
        monitor.connectedGpu = gpuName;
        monitors.insert(monitorName, monitor);
    }
    snapshot.monitor = monitors;
    // Fixed for all machines, so storage mode never varies between the cases, unlike Secure Boot
    // and CSM.
    snapshot.ahci = true;
    snapshot.secureBoot = m.secureBoot;
    snapshot.csm = m.csm;
    return snapshot;
}

// Puts the headline first and then one "<section>: <text>" line per item. The newline after the
// headline matters: it puts a line break before each item, the first included, and the table test
// searches for that break to find where a line starts.
std::string allLines(const Conclusion& conclusion) {
    std::string text = conclusion.headline + "\n";
    for (const ConclusionSection& section : conclusionSections(conclusion)) {
        for (const ConclusionItem& item : *section.items) {
            text += std::string(section.key) + ": " + item.text + "\n";
        }
    }
    return text;
}

// Each machine goes through the full chain, so a change to the ID tables, the part rules or the
// wording can fail a case here. The expected range runs from the highest minimum to the lowest
// maximum among the parts: with the GTX 770, the processor sets 10.14 and the card sets 11, giving
// "10.14–11", and the Limits lines name the part behind each end.
TEST(MachineConclusionTest, AnswersForWholeMachines) {
    struct Case {
        Machine machine;
        ConclusionVerdict verdict;
        // Compared as a whole, including the en dash between the two releases.
        const char* headline;
        // Lines the conclusion must hold, each "<section>: <start of the line>".
        std::vector<const char*> lines;
        // Texts that must not appear anywhere.
        std::vector<const char*> absent = {};
    };
    // Positions after the adapters are network, audio, disks, Secure Boot, CSM and monitors. The
    // Haswell case therefore writes an empty disk list and false before the true that turns CSM
    // on.
    const Case cases[] = {
        {{"Alder Lake desktop, GTX 1080 beside UHD 770: nothing drives a display",
          "12th Gen Intel(R) Core(TM) i7-12700K",
          "Intel64 Family 6 Model 151 Stepping 2",
          "Alder Lake-S",
          false,
          {{"NVIDIA GeForce GTX 1080", "10DE-1B80"}, {"Intel(R) UHD Graphics 770", "8086-4680"}},
          {{"Intel(R) Wi-Fi 6E AX211 160MHz", "8086-51F0"}, {"Network Controller", "14E4-43A0"}},
          {"10EC-0897"}},
         ConclusionVerdict::NoGraphics,
         "无法正常使用 macOS: 没有 macOS 能驱动的显卡 (没有图形加速)",
         {"Actions: 换一块受支持的独立显卡: AMD Polaris",
          "Drivers: AirportItlwm: Intel(R) Wi-Fi 6E", "Drivers: AppleALC: Realtek ALC897"},
         {"可以运行"}},
        {{"Comet Lake laptop: UHD 620 drives the panel, the MX250 has no driver",
          "Intel(R) Core(TM) i7-10510U CPU @ 1.80GHz",
          "Intel64 Family 6 Model 142 Stepping 12",
          "Comet Lake-U",
          true,
          {{"Intel(R) UHD Graphics", "8086-9B41"}, {"NVIDIA GeForce MX250", "10DE-1D13"}},
          {{"Intel(R) Wi-Fi 6 AX201 160MHz", "8086-02F0"}},
          {"10EC-0256"},
          {{"WDC PC SN730 SDBPNTY-512G-1101", "NVMe"}},
          true},
         ConclusionVerdict::Runs,
         "可以运行 macOS 10.15.4–26",
         {"Limits: 受限于 Intel(R) UHD Graphics: 最低 macOS 10.15.4 (Comet Lake",
          "Actions: 在引导配置中关闭 NVIDIA GeForce MX250",
          "Actions: BIOS 需修改 2 项: 安全启动 (需关闭), Above 4G Decoding (需开启)",
          "NotWorking: Realtek ALC256/ALC3246 在 macOS 26 上没有模拟音频"}},
        {{"Haswell desktop, HD 4600 alone: the graphics end at 12",
          "Intel(R) Core(TM) i5-4590 CPU @ 3.30GHz",
          "Intel64 Family 6 Model 60 Stepping 3",
          "Haswell",
          false,
          {{"Intel(R) HD Graphics 4600", "8086-0412"}},
          {{"Realtek PCIe GbE Family Controller", "10EC-8168"}},
          {"10EC-0887"},
          {},
          false,
          true},
         ConclusionVerdict::Runs,
         "可以运行 macOS 10.9–12",
         {"Limits: 受限于 Intel(R) HD Graphics 4600: 最低 macOS 10.9, 最高 macOS 12 (Haswell",
          "Drivers: RealtekRTL8111: Realtek PCIe GbE",
          "Actions: BIOS 需修改 2 项: CSM (需关闭), Above 4G Decoding (需开启)"},
         {"在 macOS 26 上没有模拟音频"}},
        {{"Ryzen desktop with an RX 6600",
          "AMD Ryzen 7 5800X 8-Core Processor",
          "AMD64 Family 25 Model 33 Stepping 0",
          "Vermeer",
          false,
          {{"AMD Radeon RX 6600", "1002-73FF"}},
          {{"Realtek PCIe 2.5GbE Family Controller", "10EC-8125"}}},
         ConclusionVerdict::Runs,
         "可以运行 macOS 12.1–26",
         {"Limits: 受限于 AMD Radeon RX 6600: 最低 macOS 12.1 (Navi 23",
          "Drivers: 处理器需要内核补丁: AMD Ryzen 7 5800X", "Drivers: LucyRTL8125Ethernet"}},
        {{"Alder Lake desktop with an RX 6800 XT, one monitor still on the board's output",
          "12th Gen Intel(R) Core(TM) i7-12700K",
          "Intel64 Family 6 Model 151 Stepping 2",
          "Alder Lake-S",
          false,
          {{"Intel(R) UHD Graphics 770", "8086-4680"}, {"AMD Radeon RX 6800 XT", "1002-73BF"}},
          {},
          {},
          {},
          false,
          false,
          {{"DELL U2722D", "AMD Radeon RX 6800 XT"},
           {"BenQ GL2450H", "Intel(R) UHD Graphics 770"}}},
         ConclusionVerdict::Runs,
         "可以运行 macOS 11.4–26",
         {"Limits: 受限于 AMD Radeon RX 6800 XT: 最低 macOS 11.4 (Navi 21",
          "Actions: 把显示器 BenQ GL2450H 接到 AMD Radeon RX 6800 XT 的输出",
          "NotWorking: Intel(R) UHD Graphics 770 不工作"},
         {"DELL U2722D"}},
        {{"Ivy Bridge with an RX 580: the processor ends the range",
          "Intel(R) Core(TM) i7-3770 CPU @ 3.40GHz",
          "Intel64 Family 6 Model 58 Stepping 9",
          "Ivy Bridge",
          false,
          {{"Radeon RX 580 Series", "1002-67DF"}, {"Intel(R) HD Graphics 4000", "8086-0162"}}},
         ConclusionVerdict::Runs,
         "可以运行 macOS 10.8–12",
         {"Limits: 受限于 Intel(R) Core(TM) i7-3770 CPU @ 3.40GHz: 最高 macOS 12 (缺少 AVX2"}},
        {{"A graphics card the tables do not know",
          "Intel(R) Core(TM) i5-9400F CPU @ 2.90GHz",
          "Intel64 Family 6 Model 158 Stepping 10",
          "Coffee Lake-S",
          false,
          {{"MTT S80", "1ED5-0300"}}},
         ConclusionVerdict::Undetermined,
         "无法判断能否运行 macOS",
         {"Unknowns: 无法判断 MTT S80: 未知型号"}},
        {{"An Atom-class laptop",
          "Intel(R) Celeron(R) N4020 CPU @ 1.10GHz",
          "Intel64 Family 6 Model 122 Stepping 8",
          "Gemini Lake Refresh",
          true,
          {{"Intel(R) UHD Graphics 600", "8086-3185"}}},
         ConclusionVerdict::Unsupported,
         "无法使用 macOS: 处理器不受支持",
         {"Limits: 受限于 Intel(R) Celeron(R) N4020"}},
        {{"Kepler beside Alder Lake: no release suits both",
          "12th Gen Intel(R) Core(TM) i5-12400",
          "Intel64 Family 6 Model 151 Stepping 5",
          "Alder Lake-S",
          false,
          {{"NVIDIA GeForce GTX 770", "10DE-1184"}}},
         ConclusionVerdict::Runs,
         "可以运行 macOS 10.14–11",
         {"Limits: 受限于 NVIDIA GeForce GTX 770: 最高 macOS 11 (Kepler",
          "Limits: 受限于 12th Gen Intel(R) Core(TM) i5-12400: 最低 macOS 10.14",
          "Drivers: 处理器需要处理核心布局: 12th Gen"}},
    };
    for (const Case& c : cases) {
        const SystemSnapshot snapshot = snapshotOf(c.machine);
        const Conclusion conclusion = concludeMachine(snapshot, judgeParts(snapshot));
        const std::string text = allLines(conclusion);
        // The checks are non-fatal, so one run reports all failing machines, with the full text
        // printed beside the mismatch.
        EXPECT_EQ(conclusion.verdict, c.verdict) << c.machine.title << "\n" << text;
        EXPECT_EQ(conclusion.headline, c.headline) << c.machine.title << "\n" << text;
        // A range exists exactly when the verdict is Runs; the NoGraphics, Undetermined and
        // Unsupported cases must leave it empty.
        EXPECT_EQ(conclusion.range.has_value(), c.verdict == ConclusionVerdict::Runs)
            << c.machine.title;
        for (const char* line : c.lines) {
            // The leading newline ties the match to the start of a line, while the end stays open,
            // so an expected line may stop before the details.
            EXPECT_NE(text.find(std::string("\n") + line), std::string::npos)
                << c.machine.title << ": no line " << line << "\n"
                << text;
        }
        // These guard against advice that does not apply. The Haswell machine ends at macOS 12 and
        // must not carry the macOS 26 audio note that the Comet Lake laptop gets, and the DELL
        // monitor, already on the Radeon, must not be mentioned.
        for (const char* absent : c.absent) {
            EXPECT_EQ(text.find(absent), std::string::npos) << c.machine.title << ": " << absent;
        }
    }
}

TEST(MachineConclusionTest, SaysWhatItCannotJudgeAndKeepsItsJsonForm) {
    SystemSnapshot nothing;
    const Conclusion empty = concludeMachine(nothing, judgeParts(nothing));
    EXPECT_EQ(empty.verdict, ConclusionVerdict::Undetermined);
    EXPECT_EQ(empty.unknowns.size(), 2u); // the processor and the graphics were not read

    // The title is empty because no message here prints it.
    Machine haswell{"",
                    "Intel(R) Core(TM) i5-4590 CPU @ 3.30GHz",
                    "Intel64 Family 6 Model 60 Stepping 3",
                    "Haswell",
                    false,
                    {{"Intel(R) HD Graphics 4600", "8086-0412"}}};
    const SystemSnapshot snapshot = snapshotOf(haswell);
    const Json json = conclusionJson(concludeMachine(snapshot, judgeParts(snapshot)));
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
    }
    // The exact vector pins the names and also their order, which is not alphabetical, so Json has
    // to keep insertion order. Adding, renaming or moving a key fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"Verdict", "Headline", "Range", "Limits", "Actions",
                                              "Drivers", "NotWorking", "Unknowns"}));
    EXPECT_EQ(json["Verdict"], "Runs");
    // Releases are strings in the JSON; this is the upper end of the "10.9–12" that the table
    // expects for the same processor and graphics.
    EXPECT_EQ(json["Range"]["Last"], "12");
    EXPECT_EQ(json["Limits"][0]["Part"], "Intel(R) HD Graphics 4600");
    // Only the presence of a reason is checked, which leaves its wording free to change.
    EXPECT_FALSE(json["Limits"][0]["Reason"].get<std::string>().empty());
}

} // namespace
} // namespace quelbo
