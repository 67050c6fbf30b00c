// The device-class and firmware probes inside whole detections: the real category operations
// over a canned desktop whose PowerShell answers look like Windows PowerShell 5.1's.

#include "backends/windows/windows_probe.h"
#include "detection/hardware_info_service.h"

#include "support/powershell_device_output.h"
#include "support/recording_diagnostic_log.h"
#include "support/scripted_process_runner.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace quelbo {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using T = InfoCategory;
namespace desktop = test::desktop;

struct Detection {
    // Collects status texts for as long as the service lives. The lambda holds the address of this
    // object, which therefore has to stay where it was built.
    Detection() {
        QObject::connect(&service.statusFeed(), &StatusFeed::status,
                         [this](const QString& text) { statuses.push_back(text.toStdString()); });
    }

    // Runs one detection; the probes' diagnostic lines are kept in `diagnostics`.
    std::shared_ptr<const SystemSnapshot> detect(std::vector<T> categories, bool overview) {
        // Overview and detailed passes are cached under different keys, and the snapshot has to be
        // read back with the key its detection was given.
        const std::string key = overview ? "kSystemInfoOverviewKey" : "kSystemInfoKey";
        test::waitFor(service.detect({std::move(categories), overview, key}));
        // Gives the event loop a moment to deliver what is still queued, so that the tests see the
        // complete list of statuses.
        test::spinEventLoop(20ms);
        // May be null when nothing is cached under the key, so the tests assert the pointer before
        // they use it.
        return service.cachedSnapshot(key);
    }

    // The text of each script run so far, in the order of the calls, for tests that care about
    // what was asked and not just what was found.
    std::vector<std::string> scripts() const {
        std::vector<std::string> result;
        for (const auto& call : processes.calls) {
            result.push_back(call.script());
        }
        return result;
    }

    // The runner and the log stand before the service because its initialiser uses both, and
    // members are built from top to bottom and destroyed in reverse.
    test::ScriptedProcessRunner processes;
    test::RecordingDiagnosticLog diagnostics;
    HardwareInfoService service{windowsBackend(processes), diagnostics};
    std::vector<std::string> statuses;
};

// Lists the keys in the map's own order. A category without a value gives an empty list just like
// one without devices, so a test that must tell them apart checks has_value itself.
template <typename Device>
std::vector<std::string> namesOf(const std::optional<KeyedMap<Device>>& devices) {
    std::vector<std::string> names;
    if (devices) {
        for (const auto& [name, device] : *devices) {
            names.push_back(name);
        }
    }
    return names;
}

TEST(DeviceProbesInADetection, AllFillsEveryDeviceClassAndFirmwareCategory) {
    Detection detection;
    desktop::answer(detection.processes);
    const auto snapshot = detection.detect({T::ALL}, false);
    ASSERT_TRUE(snapshot);

    EXPECT_EQ(namesOf(snapshot->gpu),
              (std::vector<std::string>{"Intel(R) UHD Graphics 630", "NVIDIA GeForce RTX 3060"}));
    const GpuDevice& nvidia = *snapshot->gpu->find("NVIDIA GeForce RTX 3060");
    EXPECT_EQ(nvidia.deviceId, "10DE-2504");
    EXPECT_EQ(nvidia.manufacturer, "NVIDIA");
    EXPECT_EQ(nvidia.deviceType, "独立显卡");
    EXPECT_EQ(nvidia.acpiPath, R"(\_SB.PCI0.PEG0.PEGP)");
    EXPECT_EQ(nvidia.pciPath, "PciRoot(0x0)/Pci(0x1,0x0)/Pci(0x0,0x0)");
    EXPECT_EQ(nvidia.barType, "16777218");
    EXPECT_EQ(nvidia.above4GDecode, "1");
    // The flag is kept as text: "0" is an answer for the integrated adapter and differs from a
    // missing value.
    EXPECT_EQ(snapshot->gpu->find("Intel(R) UHD Graphics 630")->above4GDecode, "0");

    EXPECT_EQ(namesOf(snapshot->network),
              (std::vector<std::string>{"Intel(R) Ethernet Connection (7) I219-V",
                                        "Intel(R) Wireless-AC 9560 160MHz"}));
    EXPECT_EQ(snapshot->network->find("Intel(R) Wireless-AC 9560 160MHz")->subClass, "128");

    EXPECT_EQ(namesOf(snapshot->audio), std::vector<std::string>{"Realtek High Definition Audio"});
    const AudioDevice& codec = *snapshot->audio->find("Realtek High Definition Audio");
    EXPECT_EQ(codec.deviceId, "10EC-0887");
    EXPECT_EQ(codec.audioEndpoints, "[Speakers, Microphone]");
    EXPECT_EQ(codec.acpiPath, R"(\_SB.PCI0.HDAS)");

    EXPECT_EQ(namesOf(snapshot->bluetooth),
              std::vector<std::string>{"Intel(R) Wireless Bluetooth(R)"});
    // XHC_ keeps its trailing underscore in the path, whereas the root scope is written _SB
    // without one.
    EXPECT_EQ(snapshot->bluetooth->find("Intel(R) Wireless Bluetooth(R)")->acpiPath,
              R"(\_SB.PCI0.XHC_.RHUB.HS14)");

    EXPECT_EQ(namesOf(snapshot->diskController),
              (std::vector<std::string>{"Cannon Lake PCH SATA AHCI Controller",
                                        "NVMe SSD Controller SM981/PM981/PM983"}));
    // Each Pci part is one step down from the root, as device and function in hex: device 1b,
    // function 4 is the port, and 0,0 the controller behind it.
    EXPECT_EQ(snapshot->diskController->find("NVMe SSD Controller SM981/PM981/PM983")->pciPath,
              "PciRoot(0x0)/Pci(0x1b,0x4)/Pci(0x0,0x0)");

    ASSERT_TRUE(snapshot->hpet);
    EXPECT_EQ(snapshot->hpet->name, "High precision event timer");
    EXPECT_EQ(snapshot->hpet->acpiPath, R"(\_SB.PCI0.LPCB.HPET)");
    // These fields are optional, and one without a value is not equal to false. The comparison
    // therefore also proves that the firmware state was determined.
    EXPECT_EQ(snapshot->secureBoot, false);
    EXPECT_EQ(snapshot->csm, false);
    EXPECT_EQ(snapshot->ahci, true);
    EXPECT_EQ(snapshot->motherboard->chipset, "Z390");

    // Each category has to report its completion and leave a duration under the key of this pass;
    // a failed one does neither, as the next test shows.
    for (const char* key : {"GPU", "Audio", "Network", "Bluetooth", "DiskController", "AHCI",
                            "HPET", "SecureBoot", "CSM"}) {
        EXPECT_THAT(detection.statuses, Contains(std::string(key) + "信息查询已完成"));
        EXPECT_TRUE(detection.service.operationTimes("kSystemInfoKey").contains(key)) << key;
    }
}

TEST(DeviceProbesInADetection, APropertyQueryFailsItsCategoryAndLeavesTheOthersIntact) {
    Detection detection;
    // Registered before the desktop's own answers so that it takes precedence for this one
    // adapter. The other way round the normal answer would be found first and nothing would fail.
    // The lambda is called on the spot, just to build the result in place.
    detection.processes.answer(test::propertiesNeedle(desktop::kNvidiaGpu), [] {
        ProcessResult failed;
        failed.exitCode = 1;
        failed.standardError = "Get-PnpDeviceProperty : Access is denied.";
        return failed;
    }());
    desktop::answer(detection.processes);
    const auto snapshot = detection.detect(detailCategories(), false);
    ASSERT_TRUE(snapshot);

    // The status joins the category, the probe's own message and the error text PowerShell
    // printed, so the cause reaches the user.
    EXPECT_THAT(detection.statuses,
                Contains("GPU信息查询失败: Failed to get device info: Get-PnpDeviceProperty : "
                         "Access is denied."));
    // One adapter's failed query drops the whole category: the other adapter was answered normally
    // but is not kept as a partial list.
    EXPECT_FALSE(snapshot->gpu.has_value());
    EXPECT_FALSE(detection.service.operationTimes("kSystemInfoKey").contains("GPU"));

    EXPECT_EQ(namesOf(snapshot->network).size(), 2u);
    EXPECT_EQ(namesOf(snapshot->audio).size(), 1u);
    EXPECT_EQ(namesOf(snapshot->bluetooth).size(), 1u);
    EXPECT_EQ(namesOf(snapshot->diskController).size(), 2u);
    EXPECT_TRUE(snapshot->hpet.has_value());
    EXPECT_EQ(snapshot->ahci, true);
    for (const char* key :
         {"Audio", "Network", "Bluetooth", "DiskController", "AHCI", "HPET", "SecureBoot", "CSM"}) {
        EXPECT_THAT(detection.statuses, Contains(std::string(key) + "信息查询已完成"));
    }
    EXPECT_THAT(detection.statuses, Not(Contains("GPU信息查询已完成")));
}

TEST(DeviceProbesInADetection, TheOverviewPassAsksForNoDeviceProperties) {
    Detection detection;
    desktop::answer(detection.processes);
    const auto snapshot = detection.detect(overviewCategories(), true);
    ASSERT_TRUE(snapshot);
    // Location paths are what the ACPI and PCI paths come from. The overview does not show them,
    // so asking for them would only cost time.
    for (const std::string& script : detection.scripts()) {
        EXPECT_THAT(script, Not(HasSubstr("DEVPKEY_Device_LocationPaths")));
    }
    // This machine answers no batch: after the display adapters' batch and the parents' batch,
    // two processes per PCI display adapter, one per endpoint and one per kept codec.
    const auto scripts = detection.scripts();
    // One batch, then two queries for each of the two display adapters: 1 + 2 × 2 = 5. A script
    // that holds both texts counts once, which is how the batch adds one and not two.
    EXPECT_EQ(std::count_if(scripts.begin(), scripts.end(),
                            [](const std::string& s) {
                                return s.find("DEVPKEY_PciDevice_BarTypes") != std::string::npos ||
                                       s.find("Win32_DeviceMemoryAddress") != std::string::npos;
                            }),
              1 + 4);
    // One batch, then the two endpoints, Speakers and Microphone, and the one codec: 1 + 2 + 1 =
    // 4.
    EXPECT_EQ(std::count_if(scripts.begin(), scripts.end(),
                            [](const std::string& s) {
                                return s.find("DEVPKEY_Device_Parent") != std::string::npos;
                            }),
              1 + 3);
    const GpuDevice& nvidia = *snapshot->gpu->find("NVIDIA GeForce RTX 3060");
    // Still known in the overview, because the memory ranges are queried there too; only the paths
    // are missing.
    EXPECT_EQ(nvidia.above4GDecode, "1");
    EXPECT_FALSE(nvidia.acpiPath.has_value());
    EXPECT_EQ(snapshot->audio->find("Realtek High Definition Audio")->audioEndpoints,
              "[Speakers, Microphone]");
    // Not part of the overview's categories, so the fields have no value at all, as opposed to
    // being empty.
    EXPECT_FALSE(snapshot->bluetooth.has_value());
    EXPECT_FALSE(snapshot->hpet.has_value());
    EXPECT_EQ(snapshot->secureBoot, false);
    EXPECT_EQ(snapshot->ahci, true);
}

} // namespace
} // namespace quelbo
