// Whole detections over the real probes with one family of PowerShell scripts misbehaving in
// each way a process can: the detection must finish, every category outside the family must
// keep its value, and a category that lost its value must say so (a failure status text or a
// diagnostic line).

#include "backends/windows/powershell_runner.h"
#include "detection/hardware_info_service.h"

#include "backends/windows/windows_probe.h"
#include "support/pnp_inventory_output.h"
#include "support/powershell_device_output.h"
#include "support/recording_diagnostic_log.h"
#include "support/scripted_process_runner.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace quelbo {
namespace {

using namespace std::chrono_literals;
using T = InfoCategory;

const std::string kMonitorId = "DISPLAY\\BNQ78A7\\4&B5E4B8B&0&UID8388688";
const std::string kGpuId = "PCI\\VEN_10DE&DEV_2684&SUBSYS_889D1043&REV_A1\\4&2283F625&0&0008";
const std::string kUsbControllerId =
    "PCI\\VEN_8086&DEV_7A60&SUBSYS_88821043&REV_11\\3&11583659&0&A0";
const std::string kLpcId = "PCI\\VEN_8086&DEV_7A04&SUBSYS_88821043&REV_11\\3&11583659&0&F8";

// The queries of the joined run, by their name in it and the needle of their own script.
const std::pair<const char*, const char*> kJoinedParts[] = {
    {"BIOS", "Win32_BIOS"},
    {"Processors", "Win32_Processor"},
    {"BaseBoard", "Win32_BaseBoard"},
    {"ComputerSystem", "Win32_ComputerSystem"},
    {"OperatingSystem", "Win32_OperatingSystem"},
    {"MemoryModules", "Win32_PhysicalMemory"},
    {"PhysicalDisks", "Get-PhysicalDisk"},
    {"MonitorIdentity", "WmiMonitorID"},
    {"MonitorConnections", "WmiMonitorConnectionParams"},
    {"MonitorSourceModes", "WmiMonitorListedSupportedSourceModes"},
    {"EdidRecords", "Enum\\DISPLAY"},
};

std::string outputOf(const std::vector<std::pair<std::string, std::string>>& outputs,
                     const std::string& needle) {
    for (const auto& [own, output] : outputs) {
        if (own == needle) {
            return output;
        }
    }
    return {};
}

// A desktop with a USB controller, the chipset's LPC controller, a monitor on an NVIDIA card and
// a keyboard: each script's needle and its output as Windows PowerShell 5.1 prints it.
std::vector<std::pair<std::string, std::string>> healthyOutputs() {
    const std::string inventory = test::inventoryOutput({
        {"\"Intel(R) USB 3.20 eXtensible Host Controller\"", "\"USB\"", kUsbControllerId,
         "\"USBXHCI\""},
        {"\"Intel(R) Z790 LPC Controller\"", "\"System\"", kLpcId},
        {"\"BenQ EW2780U\"", "\"Monitor\"", kMonitorId, "\"monitor\""},
        {"\"NVIDIA GeForce RTX 4090\"", "\"Display\"", kGpuId, "\"nvlddmkm\""},
        {"\"HID Keyboard Device\"", "\"Keyboard\"",
         "HID\\VID_046D&PID_C52B&MI_00\\7&3A1F2B4C&0&0000", "\"kbdhid\""},
    });
    const std::string instance = "DISPLAY\\\\BNQ78A7\\\\4\\u0026b5e4b8b\\u00260\\u0026UID8388688_0";
    std::vector<std::pair<std::string, std::string>> outputs = {
        {"Win32_PnPEntity", inventory},
        {"Win32_BIOS", "{\r\n    \"Name\":  \"1.0\",\r\n    \"Version\":  \"ALASKA - 1072009\",\r\n"
                       "    \"Manufacturer\":  \"American Megatrends Inc.\"\r\n}\r\n"},
        {"Win32_Processor",
         "{\r\n    \"Manufacturer\":  \"GenuineIntel\",\r\n"
         "    \"Name\":  \"13th Gen Intel(R) Core(TM) i7-13700K\",\r\n"
         "    \"NumberOfCores\":  16,\r\n    \"NumberOfLogicalProcessors\":  24,\r\n"
         "    \"ProcessorId\":  \"BFEBFBFF000B0671\",\r\n    \"MaxClockSpeed\":  3400\r\n}\r\n"},
        {"Win32_BaseBoard", "{\r\n    \"Manufacturer\":  \"ASUSTeK COMPUTER INC.\",\r\n"
                            "    \"Product\":  \"ROG STRIX Z790-A GAMING WIFI\"\r\n}\r\n"},
        {"Win32_ComputerSystem", "{\r\n    \"Manufacturer\":  \"ASUS\",\r\n"
                                 "    \"Model\":  \"System Product Name\",\r\n"
                                 "    \"Name\":  \"DESKTOP-7Q2M1K9\",\r\n"
                                 "    \"PCSystemType\":  1\r\n}\r\n"},
        {"Win32_OperatingSystem",
         "{\r\n    \"Caption\":  \"Microsoft Windows 11 专业版\",\r\n"
         "    \"CSName\":  \"DESKTOP-7Q2M1K9\",\r\n    \"BuildNumber\":  \"22631\"\r\n}\r\n"},
        {"Win32_PhysicalMemory",
         "{\r\n    \"BankLabel\":  \"BANK 0\",\r\n    \"Capacity\":  17179869184,\r\n"
         "    \"Speed\":  5600\r\n}\r\n"},
        {"Get-PhysicalDisk",
         "{\r\n    \"Model\":  \"Samsung SSD 990 PRO 1TB\",\r\n"
         "    \"BusType\":  \"NVMe\",\r\n    \"Size\":  1000204886016\r\n}\r\n"},
        // The batches go before the per-device queries, whose needles their scripts hold too.
        {"$deviceParents", test::keyedOutput({{kMonitorId, test::psText(kGpuId)}})},
        {"$deviceInfo[$instanceId]",
         test::keyedOutput(
             {{kUsbControllerId, test::devicePropertiesOutput("PCIROOT(0)#PCI(1400)", "")},
              {kLpcId, test::devicePropertiesOutput("PCIROOT(0)#PCI(1400)", "")}})},
        // Parent queries go before the identity script, which names DEVPKEY_Device_Parent too.
        {"'" + kMonitorId + "'", kGpuId + "\r\n"},
        {"WmiMonitorID", "{\r\n    \"Active\":  true,\r\n    \"InstanceName\":  \"" + instance +
                             "\",\r\n    \"CurrentHorizontalResolution\":  3840,\r\n"
                             "    \"CurrentVerticalResolution\":  2160,\r\n"
                             "    \"CurrentRefreshRate\":  60,\r\n"
                             "    \"MaxHorizontalImageSize\":  60,\r\n"
                             "    \"MaxVerticalImageSize\":  34\r\n}\r\n"},
        {"WmiMonitorConnectionParams", "{\r\n    \"Active\":  true,\r\n    \"InstanceName\":  \"" +
                                           instance +
                                           "\",\r\n    \"VideoOutputTechnology\":  10\r\n}\r\n"},
        {"WmiMonitorListedSupportedSourceModes",
         "{\r\n    \"Active\":  true,\r\n    \"InstanceName\":  \"" + instance +
             "\",\r\n    \"MonitorSourceModes\":  {\r\n"
             "        \"HorizontalActivePixels\":  3840,\r\n"
             "        \"VerticalActivePixels\":  2160\r\n    },\r\n"
             "    \"NumOfMonitorSourceModes\":  1,\r\n"
             "    \"PreferredMonitorSourceModeIndex\":  0\r\n}\r\n"},
        {"Enum\\DISPLAY", "{\r\n    \"EDID\":  \"0, 255, 255, 255, 255, 255, 255, 0, 9, 209\",\r\n"
                          "    \"HardwareID\":  \"MONITOR\\\\BNQ78A7\",\r\n"
                          "    \"FriendlyName\":  null\r\n}\r\n"},
        {"DEVPKEY_Device_LocationPaths", test::devicePropertiesOutput("PCIROOT(0)#PCI(1400)", "")},
    };
    std::vector<std::pair<std::string, std::string>> printed;
    for (const auto& [name, needle] : kJoinedParts) {
        printed.emplace_back(name, outputOf(outputs, needle));
    }
    // The joined run of the machine-wide queries holds each one's script, so it goes first; it
    // prints what each of them prints alone.
    outputs.insert(outputs.begin(), {"$joinedPrinted", test::joinedOutput(printed)});
    return outputs;
}

const std::vector<T> kCategories = {T::CPU,    T::BIOS, T::Motherboard, T::OperatingSystem,
                                    T::Memory, T::Disk, T::Monitor,     T::USB,
                                    T::System, T::Input};

// A family: the scripts of one probe (or of the inventory), and the categories built on them.
struct Family {
    const char* name;
    std::vector<std::string> needles;
    std::set<std::string> categories;
};

const Family kFamilies[] = {
    {"PnP inventory", {"Win32_PnPEntity"}, {"Motherboard", "Monitor", "USB", "System", "Input"}},
    {"BIOS", {"Win32_BIOS"}, {"BIOS"}},
    {"CPU", {"Win32_Processor"}, {"CPU"}},
    {"Motherboard", {"Win32_BaseBoard", "Win32_ComputerSystem"}, {"Motherboard"}},
    {"OperatingSystem", {"Win32_OperatingSystem"}, {"OperatingSystem"}},
    {"Memory", {"Win32_PhysicalMemory"}, {"Memory"}},
    {"Disk", {"Get-PhysicalDisk"}, {"Disk"}},
    {"Monitor WMI",
     {"'" + kMonitorId + "'", "WmiMonitorID", "WmiMonitorConnectionParams",
      "WmiMonitorListedSupportedSourceModes"},
     {"Monitor"}},
    {"EDID", {"Enum\\DISPLAY"}, {"Monitor"}},
    {"device properties", {"DEVPKEY_Device_LocationPaths"}, {"USB", "System"}},
};

enum class Fault {
    CannotStart,
    NonZeroExit,
    PrintsNothing,
    InvalidUtf8,
    WarningBeforeJson,
    WrongShape,
    TextForNumber,
    Megabytes,
    NeverEnds,
};

struct FaultCase {
    const char* name;
    Fault fault;
};

const FaultCase kFaults[] = {
    {"cannot start", Fault::CannotStart},
    {"exits non-zero", Fault::NonZeroExit},
    {"prints nothing", Fault::PrintsNothing},
    {"prints invalid UTF-8", Fault::InvalidUtf8},
    {"prints a warning before its JSON", Fault::WarningBeforeJson},
    {"prints JSON of the wrong shape", Fault::WrongShape},
    {"prints a text where a number belongs", Fault::TextForNumber},
    {"prints megabytes", Fault::Megabytes},
    {"never ends", Fault::NeverEnds},
};

ProcessResult faultyRun(Fault fault, const std::string& healthy) {
    ProcessResult result;
    switch (fault) {
    case Fault::CannotStart:
        break;
    case Fault::NonZeroExit:
        result.exitCode = 1;
        result.standardError = "Get-CimInstance : 拒绝访问。\r\n";
        break;
    case Fault::PrintsNothing:
        break;
    case Fault::InvalidUtf8:
        // A UTF-16 byte order mark and a stray byte, as a wrongly set output encoding prints.
        result.standardOutput = "\xFF\xFE" + healthy + "\x80";
        break;
    case Fault::WarningBeforeJson:
        result.standardOutput = "WARNING: 此 cmdlet 已过时。\r\n" + healthy;
        break;
    case Fault::WrongShape:
        result.standardOutput = "[\r\n    1,\r\n    \"x\",\r\n    null\r\n]\r\n";
        break;
    case Fault::TextForNumber: {
        const std::regex number(R"(:  (\d+|true|false))");
        result.standardOutput = std::regex_replace(healthy, number, ":  \"很多\"");
        if (result.standardOutput == healthy) {
            result.standardOutput = "\"很多\"\r\n";
        }
        break;
    }
    case Fault::Megabytes:
        result.standardOutput = healthy + std::string(3u << 20, ' ') + "\r\n";
        break;
    case Fault::NeverEnds:
        // What the process runner delivers for a process it killed at the time limit: the
        // output printed until then.
        result.exitCode = -1;
        result.timedOut = true;
        result.standardOutput = healthy.substr(0, healthy.size() / 2);
        break;
    }
    return result;
}

// The joined run's answer when the family's fault strikes queries of it: each shows the fault
// where its line stands, as Windows PowerShell prints the joined script. Nothing when the family
// has no query in the joined run.
std::optional<ProcessResult>
faultyJoinedRun(const Family& family, Fault fault,
                const std::vector<std::pair<std::string, std::string>>& healthy) {
    ProcessResult joined;
    bool struck = false;
    for (const auto& [name, needle] : kJoinedParts) {
        const std::string output = outputOf(healthy, needle);
        if (std::find(family.needles.begin(), family.needles.end(), needle) ==
            family.needles.end()) {
            joined.standardOutput += test::joinedLine(name, output);
            continue;
        }
        struck = true;
        switch (fault) {
        case Fault::NonZeroExit:
            // It wrote an error: no text, and its probe runs it alone.
            joined.standardOutput += test::joinedLine(name, std::nullopt);
            break;
        case Fault::NeverEnds:
            // Killed at the time limit while it ran: the lines of the queries before it.
            joined.exitCode = -1;
            joined.timedOut = true;
            return joined;
        case Fault::WarningBeforeJson:
            joined.standardOutput +=
                "WARNING: 此 cmdlet 已过时。\r\n" + test::joinedLine(name, output);
            break;
        default:
            joined.standardOutput +=
                test::joinedLine(name, faultyRun(fault, output).standardOutput);
        }
    }
    if (!struck) {
        return std::nullopt;
    }
    return joined;
}

struct Outcome {
    Json values = Json::object();
    std::vector<std::string> statuses;
    std::string diagnostics;
    std::vector<std::chrono::milliseconds> timeLimits;
};

// Runs a detailed detection of kCategories with the family's scripts given the fault (none
// for a healthy run) and collects the category values, the status texts and the diagnostic
// lines.
Outcome detect(const Family* family, Fault fault) {
    const auto healthy = healthyOutputs();
    test::ScriptedProcessRunner processes;
    if (family != nullptr) {
        // A joined run that cannot start is the family's rule below matching its script.
        if (fault != Fault::CannotStart) {
            if (auto joined = faultyJoinedRun(*family, fault, healthy)) {
                processes.answer("$joinedPrinted", std::move(*joined));
            }
        }
        for (const auto& needle : family->needles) {
            if (fault == Fault::CannotStart) {
                processes.failToStart(needle);
                continue;
            }
            for (const auto& [healthyNeedle, output] : healthy) {
                if (healthyNeedle == needle) {
                    processes.answer(needle, faultyRun(fault, output));
                }
            }
        }
    }
    for (const auto& [needle, output] : healthy) {
        processes.answerOutput(needle, output);
    }

    test::RecordingDiagnosticLog diagnostics;
    HardwareInfoService service(windowsBackend(processes), diagnostics);
    Outcome outcome;
    QObject::connect(&service.statusFeed(), &StatusFeed::status,
                     [&](const QString& text) { outcome.statuses.push_back(text.toStdString()); });
    try {
        test::waitFor(service.detect({kCategories, false, "kSystemInfoKey"}));
    } catch (const std::exception& error) {
        ADD_FAILURE() << "the detection failed: " << error.what();
    }
    test::spinEventLoop(10ms);
    outcome.diagnostics = diagnostics.text();

    if (const auto snapshot = service.cachedSnapshot("kSystemInfoKey")) {
        outcome.values = snapshot->toJson();
    }
    const Json deviceMaps = service.deviceMaps("kSystemInfoKey");
    for (const char* key : {"System", "Input"}) {
        outcome.values[key] = deviceMaps.contains(key) ? deviceMaps[key] : Json();
    }
    outcome.timeLimits = processes.timeLimits;
    return outcome;
}

bool reportedFailure(const Outcome& outcome, const std::string& category) {
    for (const auto& status : outcome.statuses) {
        if (status.starts_with(category + "信息查询失败: ")) {
            return true;
        }
    }
    return false;
}

TEST(FaultInjection, TheHealthyMachineFillsEveryCategoryWithoutADiagnostic) {
    const Outcome outcome = detect(nullptr, Fault::PrintsNothing);
    EXPECT_EQ(outcome.diagnostics, "");
    for (const auto category : kCategories) {
        const std::string key(categoryKey(category));
        const Json& value = outcome.values[key];
        EXPECT_TRUE(!value.is_null() && !value.empty()) << key << ": " << value.dump();
        EXPECT_FALSE(reportedFailure(outcome, key)) << key;
    }
    EXPECT_EQ(outcome.values["Motherboard"]["Chipset"], "Z790");
    EXPECT_EQ(outcome.values["Monitor"].begin()->at("Connected GPU"), "NVIDIA GeForce RTX 4090");
    EXPECT_EQ(outcome.values["USB"].begin()->at("PCI Path"), "PciRoot(0x0)/Pci(0x14,0x0)");
}

TEST(FaultInjection, AMisbehavingScriptCostsOnlyItsOwnCategoriesAndSaysSo) {
    const Outcome healthy = detect(nullptr, Fault::PrintsNothing);
    for (const auto& family : kFamilies) {
        for (const auto& fault : kFaults) {
            SCOPED_TRACE(std::string(family.name) + " " + fault.name);
            const Outcome outcome = detect(&family, fault.fault);
            ASSERT_FALSE(outcome.statuses.empty());
            EXPECT_EQ(outcome.statuses.back(), "硬件信息初始化完成，清理资源");
            EXPECT_NE(std::find(outcome.statuses.begin(), outcome.statuses.end(),
                                "硬件信息查询完成,已缓存"),
                      outcome.statuses.end());
            for (const auto limit : outcome.timeLimits) {
                EXPECT_EQ(limit, kPowerShellTimeLimit);
            }
            for (const auto category : kCategories) {
                const std::string key(categoryKey(category));
                const Json& value = outcome.values[key];
                const Json& expected = healthy.values[key];
                if (!family.categories.contains(key)) {
                    EXPECT_EQ(value, expected) << key << " was touched";
                    continue;
                }
                if (fault.fault == Fault::Megabytes) {
                    // Trailing blank lines do not change what was printed.
                    EXPECT_EQ(value, expected) << key;
                    continue;
                }
                if (value != expected) {
                    EXPECT_TRUE(reportedFailure(outcome, key) || !outcome.diagnostics.empty())
                        << key << " changed silently: " << value.dump();
                }
            }
        }
    }
}

} // namespace
} // namespace quelbo
