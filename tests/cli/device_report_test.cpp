// quelbo-report over a canned desktop: the device-class and firmware categories reach the
// snapshot JSON of --all and the summary of --text with their verdicts and labels.

#include "cli/report_command.h"

#include "knowledge/identification/gpu_identifier.h"
#include "backends/windows/windows_probe.h"
#include "support/powershell_device_output.h"
#include "support/recording_diagnostic_log.h"
#include "support/scripted_process_runner.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace quelbo {
namespace {

using ::testing::HasSubstr;

// Runs one complete report, from canned process answers through the Windows backend and the
// service to the printed text. Each call builds its own objects, so two reports in one test share
// no cached snapshot. The runner and the log are declared before the service and so are destroyed
// after it.
std::string report(ReportOptions options, bool colour) {
    test::ScriptedProcessRunner processes;
    test::desktop::answer(processes);
    test::RecordingDiagnosticLog diagnostics;
    HardwareInfoService service(windowsBackend(processes), diagnostics);
    // Status lines go to a temporary stream of their own, so the returned text holds just the
    // report. The stream's file is removed when it is closed.
    std::FILE* status = std::tmpfile();
    // An ASSERT macro returns without a value and so cannot be used in a function that returns a
    // string.
    EXPECT_NE(status, nullptr);
    const std::optional<std::string> text =
        test::waitFor(runReport(options, service, status, colour));
    std::fclose(status);
    EXPECT_TRUE(text.has_value());
    // A missing report is already recorded as a failure above; the empty text then lets the caller
    // go on to its own checks.
    return text.value_or("");
}

TEST(DeviceReport, AllPrintsTheDeviceAndFirmwareCategories) {
    ReportOptions options;
    options.profile = ReportProfile::All;
    // Parsing the whole text also proves that no status line is mixed into the JSON.
    const Json snapshot = Json::parse(report(options, false));
    EXPECT_EQ(snapshot["GPU"]["NVIDIA GeForce RTX 3060"]["Above4GDecode"], "1");
    // The value is 2^24 + 2, that is 16777216 + 2, so bit 24 is set. The text report below turns
    // this into its Resizable BAR verdict.
    EXPECT_EQ(snapshot["GPU"]["NVIDIA GeForce RTX 3060"]["Bar Type"], "16777218");
    // The endpoints are one string in list form, not a JSON array, so the comparison includes the
    // brackets and the comma.
    EXPECT_EQ(snapshot["Audio"]["Realtek High Definition Audio"]["Audio Endpoints"],
              "[Speakers, Microphone]");
    EXPECT_EQ(snapshot["Network"]["Intel(R) Ethernet Connection (7) I219-V"]["ACPI Path"],
              R"(\_SB.PCI0.GLAN)");
    EXPECT_EQ(snapshot["Bluetooth"]["Intel(R) Wireless Bluetooth(R)"]["Device ID"], "8087-0AAA");
    EXPECT_EQ(snapshot["DiskController"]["Cannon Lake PCH SATA AHCI Controller"]["ACPI Path"],
              R"(\_SB.PCI0.SAT0)");
    EXPECT_EQ(snapshot["HPET"]["Name"], "High precision event timer");
    EXPECT_EQ(snapshot["AHCI"], true);
    EXPECT_EQ(snapshot["SecureBoot"], false);
    EXPECT_EQ(snapshot["CSM"], false);
}

TEST(DeviceReport, TextShowsEachDeviceCategoryWithItsVerdictsAndLabels) {
    ReportOptions options;
    options.profile = ReportProfile::All;
    options.text = true;
    const std::string text = report(options, false);
    // The code name is looked up and not written out, so this test checks where it appears in the
    // line and does not break when the identifier's data changes.
    const std::string codename = GpuIdentifier().identifyGpu("10DE-2504").codename;
    EXPECT_THAT(text, HasSubstr("显卡\n"));
    EXPECT_THAT(text, HasSubstr("NVIDIA GeForce RTX 3060  设备ID: 10DE-2504  核心代号: " +
                                codename + "  独立显卡"));
    EXPECT_THAT(text, HasSubstr("ACPI Path: \\_SB.PCI0.PEG0.PEGP  PCI Path: "
                                "PciRoot(0x0)/Pci(0x1,0x0)/Pci(0x0,0x0)"));
    EXPECT_THAT(text, HasSubstr("Intel(R) Ethernet Connection (7) I219-V  设备ID: 8086-15BC"));
    EXPECT_THAT(text, HasSubstr("IntelMausi"));
    EXPECT_THAT(text, HasSubstr("Realtek High Definition Audio  设备ID: 10EC-0887  型号: "
                                "Realtek ALC887 (支持)"));
    EXPECT_THAT(text,
                HasSubstr("Intel(R) Wireless Bluetooth(R)  英特尔(Intel)  设备ID: 8087-0AAA"));
    EXPECT_THAT(text, HasSubstr("Cannon Lake PCH SATA AHCI Controller  设备ID: 8086-A352"));
    EXPECT_THAT(text, HasSubstr("High precision event timer  ACPI Path: \\_SB.PCI0.LPCB.HPET"));
    // The reference GPU is the discrete one: its BAR type has bit 24 set and a range above
    // 4 GiB.
    EXPECT_THAT(text, HasSubstr("安全启动: 已关闭  CSM: 已关闭  Resizable BAR:  已开启(需关闭)  "
                                "Above 4G Decoding:  已开启  AHCI: 已开启"));

    // The escape codes are the standard terminal ones: 31 red, 32 green, 34 blue and 0 to reset. A
    // setting that has to be changed is red and one that is fine is blue. The reset directly after
    // each text shows that a colour ends with its own item.
    const std::string coloured = report(options, true);
    EXPECT_THAT(coloured, HasSubstr("\x1b[32mIntelMausi\x1b[0m"));
    EXPECT_THAT(coloured, HasSubstr("\x1b[31mResizable BAR:  已开启(需关闭)\x1b[0m"));
    EXPECT_THAT(coloured, HasSubstr("\x1b[34mAbove 4G Decoding:  已开启\x1b[0m"));
}

} // namespace
} // namespace quelbo
