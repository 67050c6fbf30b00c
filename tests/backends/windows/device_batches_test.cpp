/*
 * Checks that asking PowerShell about many devices in one batch gives the same hardware records as
 * asking about them one at a time. The tests file devices with a scripted machine, set the answers
 * to its processes by a piece of the script text, start the batches, and then run the category
 * query, which uses what the batches brought. The batches have to be started before the query.
 * Where a batch has no usable answer for a device, the query runs a script for that device alone,
 * and the recorded calls show which devices that happened to.
 */
#include "backends/windows/device_batches.h"

#include "backends/windows/device_class_probes.h"
#include "model/text.h"
#include "support/powershell_device_output.h"
#include "support/probe_machine.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelbo {
namespace {

using test::devicePropertiesOutput;
using test::failedRun;
using test::keyedOutput;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Raw strings keep the backslashes of the instance IDs as they are. The same text serves as the
// filed ID, as the key in batch output and as the pattern for single queries.
const std::string kWired = R"(PCI\VEN_8086&DEV_15F3&SUBSYS_87D21043&REV_03\6&2CB3D0D1&0&000000E8)";
const std::string kWireless = R"(PCI\VEN_8086&DEV_2725&SUBSYS_00248086&REV_1A\4&1F5C0D1&0&00E4)";

const std::string kWiredProperties =
    devicePropertiesOutput("0", std::nullopt, {"PCIROOT(0)#PCI(1C00)#PCI(0000)"});
const std::string kWirelessProperties =
    devicePropertiesOutput("128", std::nullopt, {"PCIROOT(0)#PCI(1D00)#PCI(0000)"});

// Two PCI network adapters on the detailed pass, each answering its own property query.
struct TwoAdapters : test::ProbeMachine {
    // Files the devices but sets no answers, so that a test can make one of the single queries
    // fail.
    TwoAdapters() {
        file({"Net", "Intel(R) Ethernet Controller I225-V", kWired});
        file({"Net", "Intel(R) Wi-Fi 6 AX210 160MHz", kWireless});
    }

    // The pattern includes the option name and both quotes, so it matches a script that names
    // exactly this device.
    void answerEachDevice() {
        processes.answerOutput("-InstanceId '" + kWired + "'", kWiredProperties);
        processes.answerOutput("-InstanceId '" + kWireless + "'", kWirelessProperties);
    }

    // The property queries that named one device, in order.
    std::vector<std::string> askedAlone() const {
        std::vector<std::string> ids;
        for (const auto& call : processes.calls) {
            for (const std::string& id : {kWired, kWireless}) {
                // Batch scripts are not counted: in the case where the batch answers both devices,
                // this list is expected to be empty although a script ran.
                if (call.script().find("-InstanceId '" + id + "'") != std::string::npos) {
                    ids.push_back(id);
                }
            }
        }
        return ids;
    }

    Json detect() {
        // Without this step the query would ask for each device separately, which is how the test
        // below gets its reference result.
        startDeviceBatches(probe, {InfoCategory::Network});
        return test::waitFor(queryNetwork(probe));
    }
};

// Whatever the batch does, the adapters come out as when each is asked on its own; a device
// the batch did not answer, or every device of a batch that failed as a whole, is asked alone.
TEST(DeviceBatches, ADeviceTheBatchCannotAnswerIsAskedOnItsOwn) {
    TwoAdapters unbatched;
    unbatched.answerEachDevice();
    const Json expected = test::waitFor(queryNetwork(unbatched.probe));
    // Guards the reference: had the single queries yielded no adapters or no paths, the
    // comparisons below would prove nothing.
    ASSERT_EQ(expected.size(), 2u);
    ASSERT_TRUE(expected.begin()->contains("PCI Path"));

    const struct {
        const char* name;
        ProcessResult batch;
        // The devices expected to need their own query, in the order they were filed. An object
        // without an instance ID as its key cannot be assigned to a device, so that case asks for
        // both.
        std::vector<std::string> askedAlone;
    } cases[] = {
        {"answers both",
         {0,
          keyedOutput({{kWired, kWiredProperties}, {kWireless, kWirelessProperties}}),
          {},
          false},
         {}},
        {"answers one", {0, keyedOutput({{kWired, kWiredProperties}}), {}, false}, {kWireless}},
        {"exits non-zero",
         failedRun("Get-PnpDeviceProperty : 拒绝访问。\r\n"),
         {kWired, kWireless}},
        {"prints warnings around its JSON",
         {0,
          "WARNING: 此 cmdlet 已过时。\r\n" + keyedOutput({{kWired, kWiredProperties}}) +
              "警告: 1\r\n",
          {},
          false},
         {kWireless}},
        {"prints one device's object unkeyed",
         {0, kWiredProperties, {}, false},
         {kWired, kWireless}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoAdapters machine;
        // The single answers are set in every case, even where they should stay unused, so an
        // unneeded query shows up in askedAlone instead of as a failed run.
        machine.processes.answer("$deviceInfo[$instanceId]", c.batch);
        machine.answerEachDevice();
        // The result must not depend on the route: a batched, a partly batched and a failed batch
        // run all equal the reference.
        EXPECT_EQ(machine.detect(), expected);
        EXPECT_EQ(machine.askedAlone(), c.askedAlone);
    }
}

// A device whose properties cannot be read fails its category with the message of its own run,
// even when the batch failed first.
TEST(DeviceBatches, ADeviceWhosePropertiesCannotBeReadStillFailsItsCategory) {
    TwoAdapters machine;
    // The batch and the single run fail with different texts, so the message checked below shows
    // which of the two was reported.
    machine.processes.answer("$deviceInfo[$instanceId]", failedRun("boom\r\n"));
    machine.processes.answerOutput("-InstanceId '" + kWired + "'", kWiredProperties);
    machine.processes.answer("-InstanceId '" + kWireless + "'", failedRun("拒绝访问。"));
    startDeviceBatches(machine.probe, {InfoCategory::Network});
    try {
        test::waitFor(queryNetwork(machine.probe));
        // Reached only if nothing was thrown; without it a query that wrongly succeeded would pass
        // the test.
        ADD_FAILURE() << "the category did not fail";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Failed to get device info: 拒绝访问。");
    }
}

// The overview pass batches parents and display resources but asks no property query; IDs that
// differ in letter case only are asked once.
TEST(DeviceBatches, PlansNoPropertyQueryOnTheOverviewAndEachDeviceOnce) {
    const std::string controller =
        R"(PCI\VEN_8086&DEV_7A50&SUBSYS_88821043&REV_11\3&11583659&0&FB)";
    const std::string codec =
        R"(HDAUDIO\FUNC_01&VEN_10EC&DEV_0897&SUBSYS_10438882&REV_1003\4&2F7B6E4F&0&0001)";
    const std::string gpu = R"(PCI\VEN_10DE&DEV_2684&SUBSYS_889D1043&REV_A1\4&2283F625&0&0008)";
    const std::vector<InfoCategory> categories = {InfoCategory::GPU, InfoCategory::Audio,
                                                  InfoCategory::System};
    for (const bool overview : {true, false}) {
        SCOPED_TRACE(overview ? "overview" : "detailed");
        test::ProbeMachine machine(overview);
        machine.file({"Display", "NVIDIA GeForce RTX 4090", gpu});
        machine.file({"Display", "Microsoft Basic Display Adapter", R"(ROOT\BasicDisplay\0000)"});
        machine.file({"MEDIA", "Realtek High Definition Audio", codec});
        machine.file({"System", "High Definition Audio 控制器", controller});
        // The same controller again in lower case. The plan must hold it once, in the spelling
        // that was filed first.
        machine.file({"System", "High Definition Audio 控制器", asciiLower(controller)});
        const DeviceBatchPlan plan = planDeviceBatches(machine.probe, categories);
        // The codec is the one device whose parent is looked up, and it is absent from the
        // property queries below.
        EXPECT_THAT(plan.parents, ElementsAre(codec));
        // The basic display adapter has a ROOT instance ID and is no PCI device, so it is left
        // out.
        EXPECT_THAT(plan.displayAdapters, ElementsAre(gpu));
        if (overview) {
            EXPECT_THAT(plan.properties, IsEmpty());
        } else {
            EXPECT_THAT(plan.properties, ElementsAre(gpu, controller));
        }
    }
}

// The display adapters' batch: BAR types as PowerShell printed them, a single range as the bare
// object ConvertTo-Json makes of it, and no ranges at all (no such video controller).
TEST(DeviceBatches, ReadsTheDisplayAdaptersResourcesInEachShape) {
    const std::string first = R"(PCI\VEN_10DE&DEV_2684&SUBSYS_889D1043&REV_A1\4&2283F625&0&0008)";
    const std::string second = R"(PCI\VEN_10DE&DEV_2504&SUBSYS_397D1462&REV_A1\4&1A2B3C4D&0&0010)";
    test::ProbeMachine machine(true);
    machine.file({"Display", "NVIDIA GeForce RTX 4090", first});
    machine.file({"Display", "NVIDIA GeForce RTX 3060", second});
    // The first adapter has a BAR type with a line end after it and one memory range as a bare
    // object; the second has an empty type and null ranges.
    machine.processes.answerOutput(
        "$displayAdapters[$instanceId]",
        keyedOutput({{first, "{\r\n"
                             "    \"BarTypes\":  \"8\\r\\n\",\r\n"
                             "    \"MemoryRanges\":  {\r\n"
                             "                         \"StartingAddress\":  412316860416,\r\n"
                             "                         \"EndingAddress\":  412585295871\r\n"
                             "                     }\r\n"
                             "}"},
                     {second, "{\r\n"
                              "    \"BarTypes\":  \"\",\r\n"
                              "    \"MemoryRanges\":  null\r\n"
                              "}"}}));
    startDeviceBatches(machine.probe, {InfoCategory::GPU});
    const Json gpus = test::waitFor(queryGpus(machine.probe));
    // The one call is the batch. The second adapter's empty values count as an answer, so they
    // must not cause a query of its own.
    EXPECT_EQ(machine.processes.calls.size(), 1u) << "a device was asked on its own";
    EXPECT_EQ(gpus.at("NVIDIA GeForce RTX 4090").value("Bar Type", ""), "8");
    // The range starts at 412316860416, which is 96 times 4 GiB, so it lies above the 4 GiB line
    // and the flag is "1".
    EXPECT_EQ(gpus.at("NVIDIA GeForce RTX 4090").value("Above4GDecode", ""), "1");
    // Empty values leave the keys out altogether, so that unknown is not mistaken for a setting
    // that is off.
    EXPECT_FALSE(gpus.at("NVIDIA GeForce RTX 3060").contains("Bar Type"));
    EXPECT_FALSE(gpus.at("NVIDIA GeForce RTX 3060").contains("Above4GDecode"));
}

} // namespace
} // namespace quelbo
