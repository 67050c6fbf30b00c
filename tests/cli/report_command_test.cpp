/*
 * Tests the report command from its arguments to the printed text. Arguments become options, the
 * options' profile selects the categories to detect, and a detection over canned process answers
 * is printed either as snapshot JSON or as a summary in words. The last tests skip detection: they
 * fill a snapshot by hand, have it assessed and format it, which lets them choose exactly which
 * data is present, empty or missing. Status lines travel separately from the report, on a stream
 * the test can read back.
 */
#include "cli/report_command.h"
#include "cli/report_text.h"

#include "backends/windows/windows_probe.h"
#include "support/pnp_inventory_output.h"
#include "support/recording_diagnostic_log.h"
#include "support/scripted_process_runner.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace quelbo {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(ParseReportArguments, ReadsProfilesAndText) {
    struct Case {
        std::vector<std::string> arguments;
        ReportProfile profile;
        bool text;
        // Has a default so that rows without redaction can leave it out.
        bool redact = false;
    };
    // With no arguments the profile is Detailed. Repeating the same profile is accepted, as the
    // row with --detailed twice shows; naming two different ones is an error further down.
    const Case cases[] = {
        {{}, ReportProfile::Detailed, false},
        {{"--overview"}, ReportProfile::Overview, false},
        {{"--all", "--text"}, ReportProfile::All, true},
        {{"--text", "--detailed", "--detailed"}, ReportProfile::Detailed, true},
        {{"--redact", "--overview"}, ReportProfile::Overview, false, true},
        {{"--all", "--text", "--redact"}, ReportProfile::All, true, true},
    };
    for (const auto& c : cases) {
        const ReportOptions options = parseReportArguments(c.arguments);
        EXPECT_EQ(options.profile, c.profile) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(options.text, c.text) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(options.redact, c.redact) << ::testing::PrintToString(c.arguments);
    }
    // The plan detects every category unless a profile is given.
    const ReportOptions plan = parseReportArguments({"--plan", "--plist"});
    // --plan on its own moves the default profile from Detailed to All, because a plan draws on
    // every category.
    EXPECT_TRUE(plan.plan && plan.plist);
    EXPECT_EQ(plan.profile, ReportProfile::All);
    // A profile that is given wins over the plan's default, even when it stands before --plan.
    EXPECT_EQ(parseReportArguments({"--detailed", "--plan"}).profile, ReportProfile::Detailed);
    // Rejected are two different profiles, an unknown option, a word without dashes, --plist
    // without --plan, and --plan together with --text. The first element spells out its type so
    // that the element type of the list can be deduced; the bare braces after it convert to that
    // type.
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--overview", "--all"},
                                                  {"--json"},
                                                  {"overview"},
                                                  {"--plist"},
                                                  {"--plan", "--text"}}) {
        EXPECT_THROW(parseReportArguments(wrong), UsageError) << ::testing::PrintToString(wrong);
    }
}

TEST(DetectionProfile, AllIsTheDetailedPassOverEveryCategory) {
    const DetectionProfile all = detectionProfile(ReportProfile::All);
    // ALL is passed on as a single entry and not expanded here into a list of categories.
    EXPECT_EQ(all.categories, std::vector<InfoCategory>{InfoCategory::ALL});
    EXPECT_FALSE(all.overview);
    // A pass over everything is stored under the detail key, while the overview has its own, so a
    // short overview does not replace the fuller snapshot.
    EXPECT_EQ(all.snapshotKey, kDetailSnapshotKey);

    const DetectionProfile overview = detectionProfile(ReportProfile::Overview);
    EXPECT_EQ(overview.categories, overviewCategories());
    EXPECT_TRUE(overview.overview);
    EXPECT_EQ(overview.snapshotKey, kOverviewSnapshotKey);

    EXPECT_EQ(detectionProfile(ReportProfile::Detailed).categories, detailCategories());
}

// A report of every category over canned process answers, its status lines going to a temporary
// stream.
struct ReportRun {
    // Members are initialised in the order of their declaration, whatever the order written here,
    // so diagnostics exists before service is built with it. The runner belongs to the caller and
    // has to outlive this object. Opening the stream can fail, and an ASSERT cannot be used in a
    // constructor, so the tests check status themselves before they run anything.
    explicit ReportRun(test::ScriptedProcessRunner& processes)
        : service(windowsBackend(processes), diagnostics), status(std::tmpfile()) {
        options.profile = ReportProfile::All;
    }
    ~ReportRun() {
        // fclose must not be given a null pointer, which status is when no temporary file could be
        // opened.
        if (status != nullptr) {
            std::fclose(status);
        }
    }
    // A copy would hold the same stream, and the second destructor would close it again.
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    // May be called more than once on the same service. Options are read at each call, so a test
    // can change them in between and get the other output form.
    std::optional<std::string> run() {
        return test::waitFor(runReport(options, service, status, false));
    }

    // Everything written to the status stream so far.
    std::string statusLines() {
        // C requires a repositioning between writing to a stream and reading from it, and rewind
        // also moves back to the first line written.
        std::rewind(status);
        std::string lines;
        // An int and not a char: EOF has to stay distinct from every byte value, and the Chinese
        // status texts contain bytes above 127.
        for (int c; (c = std::fgetc(status)) != EOF;) {
            lines.push_back(static_cast<char>(c));
        }
        return lines;
    }

    // Has to stay above service, which is constructed with it.
    test::RecordingDiagnosticLog diagnostics;
    HardwareInfoService service;
    std::FILE* status;
    ReportOptions options;
};

// The report of a canned machine: the snapshot JSON as the report files hold it, the status
// texts as lines on the status stream.
TEST(RunReport, PrintsTheSnapshotAndStatusLines) {
    test::ScriptedProcessRunner processes;
    // The run of three spaces in the version is deliberate test data: it has to reach the snapshot
    // unchanged, as checked below.
    processes.answerOutput("Win32_BIOS", "{\r\n    \"Name\":  \"1.20.0\",\r\n    \"Version\":  "
                                         "\"DELL   - 1072009\",\r\n    \"Manufacturer\":  \"Dell "
                                         "Inc.\"\r\n}\r\n");
    ReportRun reportRun(processes);
    ASSERT_NE(reportRun.status, nullptr);

    const std::optional<std::string> report = reportRun.run();

    ASSERT_TRUE(report.has_value());
    const Json snapshot = Json::parse(*report);
    std::vector<std::string> keys;
    // Collects the keys in the order they are printed. The expected list is not alphabetical, so
    // the test fixes the order of the sections as well as their presence.
    for (const auto& [key, value] : snapshot.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"CPU",    "Motherboard",    "Monitor",    "Memory",
                                        "Disk",   "DiskController", "GPU",        "Network",
                                        "Audio",  "Bluetooth",      "USB",        "OperatingSystem",
                                        "System", "BIOS",           "AHCI",       "SecureBoot",
                                        "CSM",    "HPET",           "Biometric",  "SystemDevices",
                                        "Input",  "SDCard",         "Conclusion", "Plan"}));
    EXPECT_EQ(snapshot["BIOS"]["Version"], "DELL   - 1072009");
    // Parsing and printing again gives the same bytes, so the report is in exactly the format
    // toReportJson writes.
    EXPECT_EQ(*report, toReportJson(snapshot));
    // The inventory got no answer: the device categories are there, and empty.
    EXPECT_EQ(snapshot["Input"], Json::object());

    const std::string lines = reportRun.statusLines();
    EXPECT_THAT(lines, HasSubstr("需要获取所有硬件信息，更新所需信息列表\n"));
    EXPECT_THAT(lines, HasSubstr("BIOS信息查询已完成\n"));
    // The clean-up message has to be the very last line; any status sent after it fails the test.
    EXPECT_TRUE(lines.ends_with("硬件信息初始化完成，清理资源\n")) << lines;
}

// A detection of every category through the real probes on a small machine: the device
// categories a snapshot keeps (USB) and those it does not (Input, Biometric, SDCard, System's
// device map) all reach the report and the summary.
TEST(RunReport, AllPrintsTheInputAndSystemDeviceCategories) {
    test::ScriptedProcessRunner processes;
    // One inventory answer feeds several categories, which pick their devices from it by class and
    // instance ID. The root hub is in it to be left out: the USB section below lists just the host
    // controller.
    processes.answerOutput(
        "Win32_PnPEntity",
        test::inventoryOutput({
            {"\"USB Input Device\"", "\"HIDClass\"", R"(USB\VID_046D&PID_C52B&MI_00\7&2A&0&0000)",
             "\"HidUsb\""},
            {"\"Standard PS/2 Keyboard\"", "\"Keyboard\"", R"(ACPI\PNP0303\4&2E5A8B44&0)",
             "\"i8042prt\""},
            {"\"USB Root Hub (USB 3.0)\"", "\"USB\"", R"(USB\ROOT_HUB30\4&1A2B3C4D&0&0)",
             "\"USBHUB3\""},
            {"\"Intel(R) USB 3.1 eXtensible Host Controller\"", "\"USB\"",
             R"(PCI\VEN_8086&DEV_A36D&SUBSYS_86941043&REV_10\3&1&0&A0)", "\"USBXHCI\""},
            {"\"High precision event timer\"", "\"System\"", R"(ACPI\PNP0103\0)"},
            {"\"Synaptics WBDI\"", "\"Biometric\"", R"(USB\VID_06CB&PID_00BD\A1B2C3)"},
            {"\"Realtek PCIE CardReader\"", "\"SDHost\"",
             R"(PCI\VEN_10EC&DEV_5287&SUBSYS_10431A20&REV_01\01)"},
        }));
    // The text opens with the quote of a PowerShell literal but does not close it, so it matches
    // the start of the controller's instance ID whatever follows. In PCI(1400) the first two hex
    // digits are the device and the last two the function, which gives Pci(0x14,0x0).
    processes.answerOutput("'PCI\\VEN_8086&DEV_A36D",
                           test::devicePropertiesOutput("PCIROOT(0)#PCI(1400)", ""));
    // The three ACPI parts become \_SB.PCI0.HPET: they are joined by dots behind a backslash, and
    // the padding underscore at the end of _SB_ is dropped.
    processes.answerOutput("'ACPI\\PNP0103\\0'",
                           test::devicePropertiesOutput("ACPI(_SB_)#ACPI(PCI0)#ACPI(HPET)", ""));
    ReportRun reportRun(processes);
    ASSERT_NE(reportRun.status, nullptr);
    const std::optional<std::string> report = reportRun.run();
    ASSERT_TRUE(report.has_value());
    const Json printed = Json::parse(*report);
    // The ACPI path is printed as null and not left out, since the canned location holds only a
    // PCI path.
    EXPECT_EQ(printed["USB"], Json::parse(R"j({"Intel(R) USB 3.1 eXtensible Host Controller":
        {"Bus Type": "PCI", "Device ID": "8086-A36D", "Subsystem ID": "86941043",
         "ACPI Path": null, "PCI Path": "PciRoot(0x0)/Pci(0x14,0x0)"}})j"));
    // The receiver's generic inventory name, USB Input Device, is replaced by a product name. The
    // ID 046D-C52B is made from the VID and PID parts of the instance ID.
    EXPECT_EQ(printed["Input"], Json::parse(R"j({
        "Unifying Receiver": {"Bus Type": "USB", "Device ID": "046D-C52B"},
        "Standard PS/2 Keyboard": {"Bus Type": "ACPI", "Device": "PNP0303", "Device Type": "PS/2"}
    })j"));
    EXPECT_EQ(printed["Biometric"].size(), 1u);
    EXPECT_EQ(printed["SDCard"].size(), 1u);
    EXPECT_EQ(printed["SystemDevices"]["High precision event timer"]["ACPI Path"],
              "\\_SB.PCI0.HPET");

    // Switches the same run to the summary, so JSON and text are checked against the same canned
    // machine.
    reportRun.options.text = true;
    const std::optional<std::string> summary = reportRun.run();
    ASSERT_TRUE(summary.has_value());
    EXPECT_THAT(*summary, HasSubstr("USB\n  Intel(R) USB 3.1 eXtensible Host Controller  设备ID: "
                                    "8086-A36D\n  PCI Path: PciRoot(0x0)/Pci(0x14,0x0)\n"));
    EXPECT_THAT(*summary, HasSubstr("输入设备\n  Unifying Receiver  总线: USB  设备ID: 046D-C52B\n"
                                    "  Standard PS/2 Keyboard  总线: ACPI  设备: PNP0303  类型: "
                                    "PS/2\n"));
    EXPECT_THAT(*summary,
                HasSubstr("生物识别设备\n  Synaptics WBDI  总线: USB  设备ID: 06CB-00BD\n"));
    EXPECT_THAT(*summary, HasSubstr("SD读卡器\n  Realtek PCIE CardReader  总线: PCI  设备ID: "
                                    "10EC-5287\n"));
    // The System section is empty although the event timer appears in the list of all system
    // devices next: the two are separate sections, and (无) marks one that was read and holds
    // nothing.
    EXPECT_THAT(*summary, HasSubstr("系统\n  (无)\n"));
    EXPECT_THAT(*summary, HasSubstr("全部系统设备\n  High precision event timer  总线: ACPI  设备: "
                                    "PNP0103\n  ACPI Path: \\_SB.PCI0.HPET\n"));
}

// A snapshot filled by hand so that several verdicts turn out badly at once: a graphics card
// without a driver, a disk behind RAID and Secure Boot switched on. Each call builds a new, equal
// snapshot, so the formatter and the assessment can be given separate copies.
SystemSnapshot judgedMachine() {
    SystemSnapshot snapshot;
    GpuDevice unsupported;
    unsupported.deviceId = "10DE-2684";
    unsupported.deviceType = "独立显卡";
    GpuList gpus;
    gpus.insert("NVIDIA GeForce RTX 4090", unsupported);
    snapshot.gpu = gpus;
    DiskInfo raidDisk;
    raidDisk.friendlyName = "ST2000DM008-2FR102";
    raidDisk.busType = "RAID";
    raidDisk.mediaType = "HDD";
    raidDisk.size = 2000398934016;
    snapshot.disk = DiskList{raidDisk};
    // The flag says AHCI is on, yet the summary is expected to show it as off and to be switched
    // on. The RAID disk above is the other storage fact in this snapshot, so the verdict is not a
    // plain copy of the flag.
    snapshot.ahci = true;
    snapshot.secureBoot = true;
    snapshot.csm = false;
    // Present but empty, unlike the memory, which is not set at all. The summary has to tell the
    // two apart: (无) for this one and (未获取) for the other.
    snapshot.cpu = CpuList{};
    return snapshot;
}

TEST(FormatSnapshotText, ShowsVerdictsInWordsAndColours) {
    test::RecordingDiagnosticLog diagnostics;
    const std::string plain =
        formatSnapshotText(judgedMachine(), assessSnapshot(judgedMachine()), false, diagnostics);
    // Without colour not a single escape sequence may appear, so the text can go to a file as it
    // is.
    EXPECT_THAT(plain, Not(HasSubstr("\x1b[")));
    EXPECT_THAT(plain, HasSubstr("NVIDIA GeForce RTX 4090  设备ID: 10DE-2684"));
    // The range and the reason follow the verdict.
    EXPECT_THAT(plain, HasSubstr("独立显卡  (macOS 不支持)  无原生驱动  原因: Ada Lovelace: "
                                 "没有任何 macOS 版本的驱动\n"));
    EXPECT_THAT(plain, HasSubstr("接口：RAID(需开启AHCI)  原因: 硬盘接在 RAID 或 IDE 模式下, "
                                 "需在 BIOS 中改为 AHCI 模式\n"));
    // Below the settings, the reason of each one to change.
    EXPECT_THAT(plain, HasSubstr("安全启动: 已开启(需关闭)  CSM: 已关闭  Resizable BAR:  已关闭  "
                                 "Above 4G Decoding:  已关闭(需开启)  AHCI: 已关闭(需开启)\n"
                                 "  原因: 需在 BIOS 中关闭安全启动\n"
                                 "  原因: 建议在 BIOS 中开启 Above 4G Decoding\n"
                                 "  原因: 需在 BIOS 中开启 AHCI\n"));
    EXPECT_THAT(plain, HasSubstr("CPU\n  (无)\n"));
    EXPECT_THAT(plain, HasSubstr("内存\n  (未获取)\n"));

    const std::string coloured =
        formatSnapshotText(judgedMachine(), assessSnapshot(judgedMachine()), true, diagnostics);
    // Section headings are coloured as well, and the line break stays outside the coloured part.
    EXPECT_THAT(coloured, HasSubstr("\x1b[34mCPU\x1b[0m\n"));
    EXPECT_THAT(coloured, HasSubstr("\x1b[31mNVIDIA GeForce RTX 4090  设备ID: 10DE-2684"));
    EXPECT_THAT(coloured, HasSubstr("\x1b[31m接口：RAID(需开启AHCI)  原因: 硬盘接在 RAID"));
    EXPECT_THAT(coloured, HasSubstr("\x1b[34mCSM: 已关闭\x1b[0m"));
    EXPECT_THAT(coloured, HasSubstr("\x1b[31m安全启动: 已开启(需关闭)\x1b[0m"));
    // The reset comes after the reason, so the red that starts at the card's name covers the
    // verdict and its explanation to the end of the line.
    EXPECT_THAT(
        coloured,
        HasSubstr(
            "(macOS 不支持)  无原生驱动  原因: Ada Lovelace: 没有任何 macOS 版本的驱动\x1b[0m"));
    // The indentation is written before the colour starts.
    EXPECT_THAT(coloured, HasSubstr("  \x1b[31m原因: 需在 BIOS 中关闭安全启动\x1b[0m\n"));
}

TEST(FormatSnapshotText, ShowsEachMonitor) {
    test::RecordingDiagnosticLog diagnostics;
    SystemSnapshot snapshot;
    MonitorList monitors;
    MonitorInfo external;
    external.connectorType = "HDMI";
    external.resolution = "1920x1080";
    external.currentRefreshRate = "60";
    external.size = "24.0";
    external.connectedGpu = "Intel(R) UHD Graphics 620";
    // Of these four fields just the last, the raw data, is expected in the summary; the two in the
    // middle have no value.
    external.edid = EdidInfo{"MONITOR\\PHLC0C5", std::nullopt, std::nullopt, "00FFFFFFFFFFFF00"};
    monitors.insert("PHL 246V5", external);
    // Leaves out size, connected graphics card and EDID. The summary then has to drop the
    // bracketed size and the whole second line, without printing empty labels.
    MonitorInfo panel;
    panel.connectorType = "内建";
    panel.resolution = "1366x768";
    panel.currentRefreshRate = "48";
    monitors.insert("通用即插即用监视器", panel);
    snapshot.monitor = monitors;

    const std::string text =
        formatSnapshotText(snapshot, assessSnapshot(snapshot), false, diagnostics);
    // One unbroken string for both monitors, so anything printed between them, or a change of
    // their order, fails the test.
    EXPECT_THAT(
        text, HasSubstr("显示器\n"
                        "  型号: PHL 246V5  接口类型: HDMI  分辨率: 1920x1080 @ 60 Hz "
                        "(24.0英寸)\n"
                        "  连接显卡: Intel(R) UHD Graphics 620  EDID:  00FFFFFFFFFFFF00\n"
                        "  型号: 通用即插即用监视器  接口类型: 内建  分辨率: 1366x768 @ 48 Hz\n"));
}

} // namespace
} // namespace quelbo
