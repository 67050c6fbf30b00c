#include "cli/report_command.h"
#include "cli/report_text.h"

#include "probes/windows_probe.h"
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
    };
    const Case cases[] = {
        {{}, ReportProfile::Detailed, false},
        {{"--overview"}, ReportProfile::Overview, false},
        {{"--all", "--text"}, ReportProfile::All, true},
        {{"--text", "--detailed", "--detailed"}, ReportProfile::Detailed, true},
    };
    for (const auto& c : cases) {
        const ReportOptions options = parseReportArguments(c.arguments);
        EXPECT_EQ(options.profile, c.profile) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(options.text, c.text) << ::testing::PrintToString(c.arguments);
    }
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--overview", "--all"}, {"--json"}, {"overview"}}) {
        EXPECT_THROW(parseReportArguments(wrong), UsageError) << ::testing::PrintToString(wrong);
    }
}

TEST(DetectionRequest, AllIsTheDetailedPassOverEveryCategory) {
    const DetectionRequest all = detectionRequest(ReportProfile::All);
    EXPECT_EQ(all.categories, std::vector<WindowsSystemInfoType>{WindowsSystemInfoType::ALL});
    EXPECT_FALSE(all.overview);
    EXPECT_EQ(all.snapshotKey, kSystemInfoKey);

    const DetectionRequest overview = detectionRequest(ReportProfile::Overview);
    EXPECT_EQ(overview.categories, overviewCategories());
    EXPECT_TRUE(overview.overview);
    EXPECT_EQ(overview.snapshotKey, kSystemInfoOverviewKey);

    EXPECT_EQ(detectionRequest(ReportProfile::Detailed).categories, detailCategories());
}

// The report of a canned machine: the snapshot JSON as the report files hold it, the status
// texts as lines on the status stream.
TEST(RunReport, PrintsTheSnapshotAndStatusLines) {
    test::ScriptedProcessRunner processes;
    processes.answerOutput("Win32_BIOS", "{\r\n    \"Name\":  \"1.20.0\",\r\n    \"Version\":  "
                                         "\"DELL   - 1072009\",\r\n    \"Manufacturer\":  \"Dell "
                                         "Inc.\"\r\n}\r\n");
    HardwareInfoService service(processes, windowsCategoryOperations());
    std::FILE* status = std::tmpfile();
    ASSERT_NE(status, nullptr);

    ReportOptions options;
    options.profile = ReportProfile::All;
    const std::optional<std::string> report =
        test::waitFor(runReport(options, service, status, false));

    ASSERT_TRUE(report.has_value());
    const Json snapshot = Json::parse(*report);
    std::vector<std::string> keys;
    for (const auto& [key, value] : snapshot.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"CPU", "Motherboard", "Monitor", "Memory", "Disk",
                                              "DiskController", "GPU", "Network", "Audio",
                                              "Bluetooth", "USB", "OperatingSystem", "System",
                                              "BIOS", "AHCI", "SecureBoot", "CSM", "HPET"}));
    EXPECT_EQ(snapshot["BIOS"]["Version"], "DELL   - 1072009");
    EXPECT_EQ(*report, toReportJson(snapshot));

    std::rewind(status);
    std::string lines;
    for (int c; (c = std::fgetc(status)) != EOF;) {
        lines.push_back(static_cast<char>(c));
    }
    std::fclose(status);
    EXPECT_THAT(lines, HasSubstr("需要获取所有硬件信息，更新所需信息列表\n"));
    EXPECT_THAT(lines, HasSubstr("BIOS信息查询已完成\n"));
    EXPECT_TRUE(lines.ends_with("硬件信息初始化完成，清理资源\n")) << lines;
}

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
    snapshot.ahci = true;
    snapshot.secureBoot = true;
    snapshot.csm = false;
    snapshot.cpu = CpuList{};
    return snapshot;
}

TEST(FormatSnapshotText, ShowsVerdictsInWordsAndColours) {
    const std::string plain = formatSnapshotText(judgedMachine(), false);
    EXPECT_THAT(plain, Not(HasSubstr("\x1b[")));
    EXPECT_THAT(plain, HasSubstr("NVIDIA GeForce RTX 4090  设备ID: 10DE-2684"));
    EXPECT_THAT(plain, HasSubstr("(macOS 不支持)"));
    EXPECT_THAT(plain, HasSubstr("接口：RAID(需开启AHCI)"));
    EXPECT_THAT(plain, HasSubstr("安全启动: 已开启(需关闭)  CSM: 已关闭"));
    EXPECT_THAT(plain, HasSubstr("AHCI: 已关闭(需开启)"));
    EXPECT_THAT(plain, HasSubstr("CPU\n  (无)\n"));
    EXPECT_THAT(plain, HasSubstr("内存\n  (未获取)\n"));

    const std::string coloured = formatSnapshotText(judgedMachine(), true);
    EXPECT_THAT(coloured, HasSubstr("\x1b[34mCPU\x1b[0m\n"));
    EXPECT_THAT(coloured, HasSubstr("\x1b[31mNVIDIA GeForce RTX 4090  设备ID: 10DE-2684"));
    EXPECT_THAT(coloured, HasSubstr("\x1b[31m接口：RAID(需开启AHCI)\x1b[0m"));
    EXPECT_THAT(coloured, HasSubstr("\x1b[34mCSM: 已关闭\x1b[0m"));
    EXPECT_THAT(coloured, HasSubstr("\x1b[31m安全启动: 已开启(需关闭)\x1b[0m"));
}

TEST(FormatSnapshotText, ShowsEachMonitor) {
    SystemSnapshot snapshot;
    MonitorList monitors;
    MonitorInfo external;
    external.connectorType = "HDMI";
    external.resolution = "1920x1080";
    external.currentRefreshRate = "60";
    external.size = "24.0";
    external.connectedGpu = "Intel(R) UHD Graphics 620";
    external.edid = EdidInfo{"MONITOR\\PHLC0C5", std::nullopt, std::nullopt, "00FFFFFFFFFFFF00"};
    monitors.insert("PHL 246V5", external);
    MonitorInfo panel;
    panel.connectorType = "内建";
    panel.resolution = "1366x768";
    panel.currentRefreshRate = "48";
    monitors.insert("通用即插即用监视器", panel);
    snapshot.monitor = monitors;

    const std::string text = formatSnapshotText(snapshot, false);
    EXPECT_THAT(
        text, HasSubstr("显示器\n"
                        "  型号: PHL 246V5  接口类型: HDMI  分辨率: 1920x1080 @ 60 Hz "
                        "(24.0英寸)\n"
                        "  连接显卡: Intel(R) UHD Graphics 620  EDID:  00FFFFFFFFFFFF00\n"
                        "  型号: 通用即插即用监视器  接口类型: 内建  分辨率: 1366x768 @ 48 Hz\n"));
}

} // namespace
} // namespace quelbo
