/*
 * Drives the queries for display, audio, network, Bluetooth and disk controller devices against a
 * scripted PowerShell runner and checks the Json map each one gives, keyed by device name. A test
 * files PnP entities in a Machine's buckets, scripts answers that are picked by a piece of the
 * script text, then starts the query and waits for its task through run or failure. After that it
 * compares the map, the scripts in the order sent and the diagnostic lines. Buckets and answers
 * must be set before the query starts, because the task reads them as it goes. A Machine built
 * with true stands for the overview pass, which sends no property query.
 */
#include "backends/windows/device_class_probes.h"

#include "backends/windows/device_properties.h"
#include "knowledge/identification/gpu_identifier.h"
#include "knowledge/judgement/macos_support.h"
#include "knowledge/judgement/part_judgement.h"
#include "model/records.h"
#include "support/powershell_device_output.h"
#include "support/probe_machine.h"
#include "support/scripted_process_runner.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace quelbo {
namespace {

using test::failedRun;
using namespace std::chrono_literals;
using test::crlf;
using test::devicePropertiesOutput;
using test::memoryRangesOutput;
using test::PnpEntityText;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// The tests read this ID as device 10DE-2504 with subsystem 397D1462: the VEN and DEV parts joined
// by a dash, and the SUBSYS part as it stands.
const std::string kRtx3060 = R"(PCI\VEN_10DE&DEV_2504&SUBSYS_397D1462&REV_A1\4&2283F625&0&0008)";
// Same device and subsystem as above; just the last segment differs, so the two are separate
// instances of one model.
const std::string kRtx3060Second =
    R"(PCI\VEN_10DE&DEV_2504&SUBSYS_397D1462&REV_A1\4&1A2B3C4D&0&0010)";
const std::string kUhd630 = R"(PCI\VEN_8086&DEV_3E92&SUBSYS_86941043&REV_00\3&11583659&0&10)";

// One detection's probe on a canned runner, with entities filed straight into its buckets.
struct Machine : test::ProbeMachine {
    using ProbeMachine::ProbeMachine;

    // The scripts sent, in order.
    std::vector<std::string> scripts() const {
        std::vector<std::string> result;
        for (const auto& call : processes.calls) {
            // The call's shape is checked while its script is collected, so a test that reads the
            // scripts also proves that each run was powershell with -Command and one script.
            // ASSERT macros would not compile here, since they return without a value.
            EXPECT_EQ(call.program, "powershell");
            EXPECT_EQ(call.arguments.size(), 2);
            EXPECT_EQ(call.arguments.first(), "-Command");
            result.push_back(call.script());
        }
        return result;
    }
};

// Takes a callable and not a finished task, so that starting the query also happens in here.
// failure depends on this: an error thrown at the start and one thrown while waiting both pass
// through its try block.
template <typename Start> Json run(Start start) {
    return test::waitFor(start());
}

// The error a probe fails with; fails the test when it does not fail.
template <typename Start> std::string failure(Start start) {
    try {
        // The map is dropped; only the exception matters here.
        run(start);
    } catch (const std::exception& error) {
        return error.what();
    }
    // Marks the test as failed but lets it go on. The empty text returned next then also fails a
    // caller's comparison with an expected message.
    ADD_FAILURE() << "the probe did not fail";
    return {};
}

// Gives the keys in the map's own order. Tests expect Device ID before ACPI Path and one adapter
// before another, which holds only while Json keeps insertion order; a sorted map would break
// them.
std::vector<std::string> keysOf(const Json& map) {
    std::vector<std::string> keys;
    for (const auto& item : map.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

// Asks the identifier directly, so that expectations follow its tables and need no copied codename
// that goes stale when a table changes.
Json identification(const std::string& deviceId) {
    return GpuIdentifier().identifyGpu(deviceId).toJson();
}

// ---------------------------------------------------------------------------------------------
// GPU

TEST(QueryGpus, SendsThePropertyBarTypeAndMemoryRangeScriptsForEachAdapter) {
    Machine machine;
    machine.file({"Display", "NVIDIA GeForce RTX 3060", kRtx3060});
    // The needle holds no instance ID, so it answers the property script of whichever adapter is
    // asked about. An answer is needed because a failed property query fails the whole query; the
    // other two scripts may go without one.
    machine.processes.answerOutput("-KeyName @(", devicePropertiesOutput("0", std::nullopt, {}));
    run([&] { return queryGpus(machine.probe); });
    const std::string id = kRtx3060;
    // Whole texts are compared, so spelling, line breaks and the order of properties, bar type,
    // memory ranges all count. The last script prints nothing when no controller has the ID, which
    // is why empty output must be accepted as an answer.
    EXPECT_EQ(machine.scripts(),
              (std::vector<std::string>{
                  devicePropertiesScript(id),
                  "Get-PnpDeviceProperty -InstanceId '" + id +
                      "' -keyName 'DEVPKEY_PciDevice_BarTypes' | Select-Object -ExpandProperty "
                      "Data",
                  "$videoControllers = Get-CimInstance -ClassName Win32_VideoController\n"
                  "$targetVideoController = $videoControllers | Where-Object { $_.PNPDeviceID "
                  "-eq '" +
                      id +
                      "' }\n"
                      "if ($targetVideoController) {\n"
                      "    $deviceMemoryAddresses = Get-CimAssociatedInstance -InputObject "
                      "$targetVideoController -ResultClassName Win32_DeviceMemoryAddress\n"
                      "    $deviceMemoryAddresses | ConvertTo-Json\n"
                      "}",
              }));
}

TEST(QueryGpus, QuotesAnInstanceIdWithASingleQuoteInEveryScript) {
    // A single quote would end a single-quoted PowerShell literal early, so it has to be written
    // twice: it's becomes it''s in each of the three scripts.
    const std::string id = R"(PCI\VEN_10DE&DEV_2504&SUBSYS_397D1462&REV_A1\4&it's&0)";
    const std::string quoted = R"('PCI\VEN_10DE&DEV_2504&SUBSYS_397D1462&REV_A1\4&it''s&0')";
    Machine machine;
    machine.file({"Display", "NVIDIA GeForce RTX 3060", id});
    machine.processes.answerOutput("-KeyName @(", devicePropertiesOutput("0", std::nullopt, {}));
    run([&] { return queryGpus(machine.probe); });
    const auto scripts = machine.scripts();
    // Stops the test here when a script is missing, since the lines below index the vector.
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_THAT(scripts[0], HasSubstr("-InstanceId " + quoted + " -KeyName @("));
    EXPECT_THAT(scripts[1], HasSubstr("-InstanceId " + quoted + " -keyName "));
    EXPECT_THAT(scripts[2], HasSubstr("$_.PNPDeviceID -eq " + quoted + " }"));
    for (const auto& script : scripts) {
        // The doubled form it''s does not contain it's, so this finds a copy of the ID that was
        // put in without quoting, wherever it stands in the script.
        EXPECT_THAT(script, Not(HasSubstr("it's"))) << script;
    }
    // The typographic quotes PowerShell also ends a literal with are doubled too, and an ID
    // holding the placeholder text is not expanded a second time.
    EXPECT_THAT(deviceMemoryAddressesScript("A\xE2\x80\x99[[escapedPnpDeviceID]]"),
                HasSubstr("-eq 'A\xE2\x80\x99\xE2\x80\x99[[escapedPnpDeviceID]]' }"));
}

TEST(QueryGpus, BuildsEachEntryFromIdsIdentificationPropertiesBarTypeAndRanges) {
    Machine machine;
    machine.file({"Display", "Intel(R) UHD Graphics 630", kUhd630});
    // These needles carry the instance ID, so an answer reaches the query only if the script asks
    // about this very adapter.
    machine.processes.answerOutput(
        test::propertiesNeedle(kUhd630),
        devicePropertiesOutput("0", "Intel(R) UHD Graphics 630",
                               {"PCIROOT(0)#PCI(0200)", "ACPI(_SB_)#ACPI(PCI0)#ACPI(GFX0)"}));
    // PowerShell ends its output with a line break. The entry must hold the bare text 16777218, so
    // the output has to be trimmed, and it stays a text rather than a number.
    machine.processes.answerOutput(test::barTypesNeedle(kUhd630), "16777218\r\n");
    // Both ranges end below 4 GiB, at 0xA0FFFFFF and 0xB03F, so Above4GDecode is expected to be
    // "0" and not left out.
    machine.processes.answerOutput(
        test::memoryRangesNeedle(kUhd630),
        memoryRangesOutput({{0xA0000000, 0xA0FFFFFF}, {0xB000, 0xB03F}}));
    const Json gpus = run([&] { return queryGpus(machine.probe); });

    ASSERT_EQ(keysOf(gpus), std::vector<std::string>{"Intel(R) UHD Graphics 630"});
    const Json& gpu = gpus["Intel(R) UHD Graphics 630"];
    const Json identified = identification("8086-3E92");
    // Fixes the order in which an entry is filled: IDs, identification, properties, bar type,
    // memory ranges.
    EXPECT_EQ(keysOf(gpu),
              (std::vector<std::string>{"Device ID", "Subsystem ID", "Manufacturer", "Codename",
                                        "Device Type", "ACPI Path", "PCI Path", "SubClass",
                                        "Description", "Bar Type", "Above4GDecode"}));
    EXPECT_EQ(gpu["Device ID"], "8086-3E92");
    EXPECT_EQ(gpu["Subsystem ID"], "86941043");
    EXPECT_EQ(gpu["Manufacturer"], "Intel");
    EXPECT_EQ(gpu["Codename"], identified["Codename"]);
    EXPECT_EQ(gpu["Device Type"], "核心显卡");
    // The location path ACPI(_SB_)#ACPI(PCI0)#ACPI(GFX0) gets a leading backslash and dots, and
    // _SB_ loses its trailing underscore.
    EXPECT_EQ(gpu["ACPI Path"], R"(\_SB.PCI0.GFX0)");
    // PCI(0200) is read as two hex pairs, device 02 and function 00, which gives Pci(0x2,0x0).
    EXPECT_EQ(gpu["PCI Path"], "PciRoot(0x0)/Pci(0x2,0x0)");
    EXPECT_EQ(gpu["SubClass"], "0");
    EXPECT_EQ(gpu["Description"], "Intel(R) UHD Graphics 630");
    EXPECT_EQ(gpu["Bar Type"], "16777218");
    EXPECT_EQ(gpu["Above4GDecode"], "0");
    // The other device classes do put a Bus Type in their entries; a display adapter's entry has
    // none.
    EXPECT_FALSE(gpu.contains("Bus Type"));
    // The entry is a GPU record.
    EXPECT_EQ(GpuDevice::fromJson(gpu).above4GDecode, "0");
}

TEST(QueryGpus, TheOverviewPassRunsNoPropertyQuery) {
    // The flag selects the overview pass. Bar type and memory ranges are still queried in it, so
    // two scripts are sent where the full pass sends three.
    Machine machine(true);
    machine.file({"Display", "NVIDIA GeForce RTX 3060", kRtx3060});
    machine.processes.answerOutput(test::barTypesNeedle(kRtx3060), "0\r\n");
    // The range starts at 412316860416, which is 384 GiB and far above 4294967295, so
    // Above4GDecode becomes "1".
    machine.processes.answerOutput(test::memoryRangesNeedle(kRtx3060),
                                   memoryRangesOutput({{412316860416, 412585295871}}));
    const Json gpus = run([&] { return queryGpus(machine.probe); });
    const auto scripts = machine.scripts();
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_THAT(scripts[0], HasSubstr("DEVPKEY_PciDevice_BarTypes"));
    EXPECT_THAT(scripts[1], HasSubstr("Win32_DeviceMemoryAddress"));
    Json expected = Json{{"Device ID", "10DE-2504"}, {"Subsystem ID", "397D1462"}};
    const Json identified = identification("10DE-2504");
    // Copies whatever keys the identifier gives, in its order, between the IDs and the two queried
    // values, just as the entry itself is built.
    for (const auto& item : identified.items()) {
        expected[item.key()] = item.value();
    }
    expected["Bar Type"] = "0";
    expected["Above4GDecode"] = "1";
    // Comparing the whole map also proves that the keys of the property query, such as ACPI Path
    // and SubClass, are absent.
    EXPECT_EQ(gpus, (Json{{"NVIDIA GeForce RTX 3060", expected}}));
}

TEST(QueryGpus, SkipsSoftwareAdaptersAndAdaptersWithoutAnId) {
    Machine machine(true);
    // Display entities under ROOT and SWD are software devices without a PCI ID. They are left
    // out, as are those with an empty or a null ID.
    machine.file({"Display", "Microsoft Basic Display Adapter", R"(ROOT\BasicDisplay\0000)"});
    machine.file({"Display", "Microsoft Remote Display Adapter", R"(SWD\REMOTEDISPLAYENUM\1)"});
    machine.file({"Display", "Ghost", ""});
    // An entity text always carries an ID, so the null has to be written into the finished Json,
    // which then goes into the bucket directly.
    Json nullId = test::pnpEntity({"Display", "Null", "x"});
    nullId["PNPDeviceID"] = nullptr;
    machine.probe.buckets.find("Display")->push_back(nullId);
    // With nothing left to report, the result is an empty map and not null.
    EXPECT_EQ(run([&] { return queryGpus(machine.probe); }), Json::object());
    // The skipping must come before any script is sent; a skipped adapter costs no process.
    EXPECT_TRUE(machine.processes.calls.empty());
}

TEST(QueryGpus, TwoAdaptersWithOneNameGetTwoKeys) {
    Machine machine(true);
    machine.file({"Display", "NVIDIA GeForce RTX 3060", kRtx3060});
    machine.file({"Display", "NVIDIA GeForce RTX 3060", kRtx3060Second});
    // Only the second instance has a bar type answer, so the Bar Type key shows which entry
    // belongs to which adapter. The first one's unanswered script just leaves its key out.
    machine.processes.answerOutput(test::barTypesNeedle(kRtx3060Second), "1\r\n");
    const Json gpus = run([&] { return queryGpus(machine.probe); });
    // The first entry keeps the plain name and the second gets a backslash, an underscore and a 1
    // added. Without a suffix the second adapter would overwrite the first in the map.
    EXPECT_EQ(keysOf(gpus),
              (std::vector<std::string>{"NVIDIA GeForce RTX 3060", "NVIDIA GeForce RTX 3060\\_1"}));
    EXPECT_FALSE(gpus["NVIDIA GeForce RTX 3060"].contains("Bar Type"));
    EXPECT_EQ(gpus["NVIDIA GeForce RTX 3060\\_1"]["Bar Type"], "1");
}

TEST(QueryGpus, NamesAnAdapterWithoutANameFromThePciIdList) {
    struct Case {
        const char* what;
        PnpEntityText entity;
        std::string key;
    };
    // The name Windows gives is used only when it is present, is not Unknown and the class is
    // known: with class Unknown or null even a filled name such as Video Controller gives way to
    // the PCI ID list. Where the list cannot help, because it lacks the device or the ID has no
    // VEN and DEV pair, the key is Unknown.
    const Case cases[] = {
        {"no name", {"Display", std::nullopt, kRtx3060}, "GA106 [GeForce RTX 3060 Lite Hash Rate]"},
        {"the name Unknown",
         {"Display", "Unknown", kUhd630},
         "CoffeeLake-S GT2 [UHD Graphics 630]"},
        {"class Unknown",
         {"Unknown", "Video Controller (VGA Compatible)", kUhd630},
         "CoffeeLake-S GT2 [UHD Graphics 630]"},
        {"class null",
         {std::nullopt, "Video Controller", kUhd630},
         "CoffeeLake-S GT2 [UHD Graphics 630]"},
        {"a device the list lacks",
         {"Display", std::nullopt, R"(PCI\VEN_10DE&DEV_FFFE\1)"},
         "Unknown"},
        {"an ID without a device pair", {"Display", std::nullopt, R"(PCI\CC_0300\1)"}, "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh machine for each case keeps entities of earlier cases out of the bucket; a
        // leftover would add a second key.
        Machine machine(true);
        Json entity = test::pnpEntity(c.entity);
        // Goes straight into the Display bucket because some cases carry the class Unknown or null
        // and still have to be seen as display adapters.
        machine.probe.buckets.find("Display")->push_back(entity);
        EXPECT_EQ(keysOf(run([&] { return queryGpus(machine.probe); })),
                  std::vector<std::string>{c.key});
    }

    // Without the list (a parse not finished) the name is Unknown.
    Machine machine(true);
    const IdList unset;
    machine.probe.usePciIds(unset);
    machine.file({"Display", std::nullopt, kRtx3060});
    EXPECT_EQ(keysOf(run([&] { return queryGpus(machine.probe); })),
              std::vector<std::string>{"Unknown"});
}

TEST(QueryGpus, AnNvidiaCardTheTablesLackIsNamedByThePciIdListAndJudgedByItsChip) {
    // The GeForce RTX 3070's device ID stands in no Nvidia table.
    const std::string rtx3070 = R"(PCI\VEN_10DE&DEV_2484&SUBSYS_40011458&REV_A1\4&1E8BBF3&0&0008)";
    // The precondition of this test: the identifier alone does not know the device. If a table
    // gains this ID, the test stops here instead of passing without the PCI ID list having been
    // used.
    ASSERT_EQ(identification("10DE-2484")["Codename"], "未知 (未知)");
    Machine machine(true);
    machine.file({"Display", "NVIDIA GeForce RTX 3070", rtx3070});
    const Json gpus = run([&] { return queryGpus(machine.probe); });
    // The judgement functions below take a record and not Json, so the entry is read back first.
    // at throws when the name is missing, where [] on a const map has no such check.
    const GpuDevice gpu = GpuDevice::fromJson(gpus.at("NVIDIA GeForce RTX 3070"));
    // The chip name GA104 did not come from the identifier alone, as the check above shows. The
    // two judgements below must work from a record whose codename was filled in this way.
    EXPECT_EQ(gpu.codename, "Nvidia (GA104)");
    EXPECT_EQ(gpu.deviceType, "独立显卡");
    EXPECT_EQ(gpuMacosRange(gpu), "无原生驱动");
    EXPECT_EQ(gpuUnsuitableReason(gpu), "Ampere: 没有任何 macOS 版本的驱动");
}

TEST(QueryGpus, Above4GDecodingFromTheMemoryRanges) {
    struct Case {
        const char* what;
        ProcessResult answer;
        // No value means that the key must be absent. That differs from "0", which states that
        // ranges were read and none reached above 4 GiB.
        std::optional<std::string> above4G;
        // The start of the one line expected in the log; empty means that nothing may be logged.
        std::string diagnostics;
    };
    // Fills in the standard output alone and leaves the rest of the result at its defaults, which
    // the query takes as a successful run.
    auto output = [](std::string text) {
        ProcessResult result;
        result.standardOutput = std::move(text);
        return result;
    };
    // Either end of a range is enough: 0xFFFF0000 to 0x10000FFFF counts as above, while 0 to
    // 0xFFFFFFFF stays just below. ConvertTo-Json prints a lone object without array brackets, so
    // a bare map must work like a list of one. Nothing printed, an empty array and a failed run
    // leave the key out silently; output that is not a map or list of ranges also leaves a line in
    // the log.
    const Case cases[] = {
        {"one range of three above 4 GiB",
         output(memoryRangesOutput(
             {{0xA2000000, 0xA2FFFFFF}, {412316860416, 412585295871}, {0xB000, 0xB07F}})),
         "1", ""},
        {"only the end above 4 GiB",
         output(memoryRangesOutput({{0xFFFF0000, 0x10000FFFF}, {0xA0000000, 0xA0FFFFFF}})), "1",
         ""},
        {"all ranges below",
         output(memoryRangesOutput({{0xA0000000, 0xA0FFFFFF}, {0, 0xFFFFFFFF}})), "0", ""},
        {"one range above, printed as a bare object",
         output(memoryRangesOutput({{412316860416, 412585295871}})), "1", ""},
        {"one range below, printed as a bare object",
         output(memoryRangesOutput({{0xA0000000, 0xA0FFFFFF}})), "0", ""},
        {"no controller found: nothing printed", output(""), std::nullopt, ""},
        {"white space only", output("\r\n"), std::nullopt, ""},
        {"an empty array", output("[\r\n\r\n]\r\n"), std::nullopt, ""},
        {"a failed run", failedRun("Get-CimInstance : Invalid class"), std::nullopt, ""},
        {"broken JSON", output("{\r\n    \"StartingAddress\":  \r\n"), std::nullopt,
         "Error Fetching  deviceMemoryAddresses: "},
        {"a warning instead of JSON", output("WARNING: The WinRM service is not running.\r\n"),
         std::nullopt, "Error Fetching  deviceMemoryAddresses: "},
        {"a number instead of ranges", output("42\r\n"), std::nullopt,
         "Error Fetching  deviceMemoryAddresses: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Machine machine(true);
        machine.file({"Display", "NVIDIA GeForce RTX 3060", kRtx3060});
        machine.processes.answer("Win32_DeviceMemoryAddress", c.answer);
        const Json gpus = run([&] { return queryGpus(machine.probe); });
        const std::vector<std::string>& diagnostics = machine.diagnostics.lines;
        const Json& gpu = gpus.at("NVIDIA GeForce RTX 3060");
        if (c.above4G) {
            // The default makes a missing key fail this comparison instead of throwing out of the
            // loop, so the later cases still run.
            EXPECT_EQ(gpu.value("Above4GDecode", ""), *c.above4G);
        } else {
            EXPECT_FALSE(gpu.contains("Above4GDecode"));
        }
        if (c.diagnostics.empty()) {
            EXPECT_THAT(diagnostics, IsEmpty());
        } else {
            // ElementsAre with one matcher asks for exactly one line. Just the prefix is compared,
            // because the cause of the error follows it.
            EXPECT_THAT(diagnostics, ElementsAre(StartsWith(c.diagnostics)));
        }
    }
}

TEST(QueryGpus, BarTypeOnlyWhenPowerShellPrintsOne) {
    struct Case {
        const char* what;
        ProcessResult answer;
        std::optional<std::string> barType;
    };
    auto output = [](std::string text) {
        ProcessResult result;
        result.standardOutput = std::move(text);
        return result;
    };
    // White space is cut at both ends and what remains decides: blank lines alone leave the key
    // out, while "0\r\n4\r\n" becomes "0\r\n4" with the inner line break kept.
    const Case cases[] = {
        {"a value", output("16777218\r\n"), "16777218"},
        {"white space only", output(" \r\n\r\n"), std::nullopt},
        {"nothing", output(""), std::nullopt},
        {"a failed run", failedRun("Get-PnpDeviceProperty : not found"), std::nullopt},
        {"several values", output("0\r\n4\r\n"), "0\r\n4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Machine machine(true);
        machine.file({"Display", "NVIDIA GeForce RTX 3060", kRtx3060});
        machine.processes.answer("DEVPKEY_PciDevice_BarTypes", c.answer);
        // Must be a copy. run returns a temporary map that ends with this statement, so a
        // reference to its entry would dangle.
        const Json gpu =
            run([&] { return queryGpus(machine.probe); }).at("NVIDIA GeForce RTX 3060");
        if (c.barType) {
            EXPECT_EQ(gpu.value("Bar Type", ""), *c.barType);
        } else {
            EXPECT_FALSE(gpu.contains("Bar Type"));
        }
    }
}

TEST(QueryGpus, APowerShellThatCannotStartLeavesTheOptionalKeysOut) {
    Machine machine(true);
    machine.file({"Display", "NVIDIA GeForce RTX 3060", kRtx3060});
    // Differs from a run that starts and then fails: there the memory range query logs nothing,
    // while here it leaves a line.
    machine.processes.failToStart();
    const Json gpus = run([&] { return queryGpus(machine.probe); });
    // What remains is what can be worked out from the instance ID without PowerShell. The adapter
    // itself must not be dropped.
    EXPECT_EQ(keysOf(gpus["NVIDIA GeForce RTX 3060"]),
              (std::vector<std::string>{"Device ID", "Subsystem ID", "Manufacturer", "Codename",
                                        "Device Type"}));
    // One line for each of the two scripts of the overview pass, in the order they were tried: the
    // bar type first, then the memory ranges. The first failure does not keep the second script
    // from being tried.
    EXPECT_THAT(machine.diagnostics.lines,
                ElementsAre(StartsWith("Error querying WMI data: cannot start powershell"),
                            StartsWith("Error Fetching  deviceMemoryAddresses: cannot start")));
}

TEST(QueryGpus, AFailingPropertyQueryFailsTheCategory) {
    Machine machine;
    machine.file({"Display", "Intel(R) UHD Graphics 630", kUhd630});
    machine.file({"Display", "NVIDIA GeForce RTX 3060", kRtx3060});
    // The first adapter succeeds, so the test shows that one failing adapter discards entries
    // already built. This is stricter than for bar type and memory ranges, whose failures cost
    // only their own key.
    machine.processes.answerOutput(test::propertiesNeedle(kUhd630),
                                   devicePropertiesOutput("0", std::nullopt, {}));
    machine.processes.answer(test::propertiesNeedle(kRtx3060),
                             failedRun("Get-PnpDeviceProperty : Access is denied."));
    // The message is a fixed prefix followed by PowerShell's error text, so the cause reaches the
    // caller.
    EXPECT_EQ(failure([&] { return queryGpus(machine.probe); }),
              "Failed to get device info: Get-PnpDeviceProperty : Access is denied.");
}

TEST(QueryGpus, HandlesAdaptersOneAfterAnotherAwaitingEachQuery) {
    Machine machine;
    machine.file({"Display", "Intel(R) UHD Graphics 630", kUhd630});
    machine.file({"Display", "NVIDIA GeForce RTX 3060", kRtx3060});
    ProcessResult slow;
    slow.standardOutput = "0\r\n";
    // Held far longer than the look below, so that a loaded machine cannot let it end first.
    machine.processes.answer(test::barTypesNeedle(kUhd630), slow, 1000ms);
    machine.processes.answerOutput("-KeyName @(", devicePropertiesOutput("0", std::nullopt, {}));
    // The task is kept and not waited for, so that the test can look at the runner while the query
    // is halfway.
    auto task = queryGpus(machine.probe);
    // Lets the event loop run for a short while. The property answer has to be delivered before
    // the query can move on to the bar type script.
    test::spinEventLoop(20ms);
    // The first adapter's BAR query is still running: nothing else has started.
    EXPECT_EQ(machine.processes.calls.size(), 2u);
    // Now runs the query to its end, through the rest of the slow answer and the second adapter's
    // three scripts.
    const Json gpus = test::waitFor(std::move(task));
    const auto scripts = machine.scripts();
    ASSERT_EQ(scripts.size(), 6u);
    const std::string order[] = {"-KeyName @(", "DEVPKEY_PciDevice_BarTypes",
                                 "Win32_DeviceMemoryAddress"};
    // Three scripts for each adapter: i % 3 picks the kind and i < 3 the adapter. For i = 4 that
    // is the bar type script of the second adapter. Scripts mixed between adapters would fail one
    // of the two checks.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_THAT(scripts[i], HasSubstr(order[i % 3])) << i;
        EXPECT_THAT(scripts[i], HasSubstr(i < 3 ? "DEV_3E92" : "DEV_2504")) << i;
    }
    EXPECT_EQ(keysOf(gpus),
              (std::vector<std::string>{"Intel(R) UHD Graphics 630", "NVIDIA GeForce RTX 3060"}));
}

TEST(HasMemoryAbove4G, LooksForAnIntegerAddressAboveFFFFFFFF) {
    EXPECT_FALSE(hasMemoryAbove4G(Json::array()));
    // The border: 4294967295 is the last address below 4 GiB and does not count, while the next
    // one, 4294967296, does.
    EXPECT_FALSE(hasMemoryAbove4G(Json::parse(R"([{"StartingAddress": 4294967295}])")));
    EXPECT_TRUE(hasMemoryAbove4G(Json::parse(R"([{"StartingAddress": 4294967296}])")));
    // One hit anywhere is enough. The first element is low and the second has an end address only,
    // so the search must go through all elements and look at both keys.
    EXPECT_TRUE(hasMemoryAbove4G(Json::parse(
        R"([{"StartingAddress": 0, "EndingAddress": 1}, {"EndingAddress": 412585295871}])")));
    EXPECT_TRUE(hasMemoryAbove4G(Json::parse(R"({"StartingAddress": 412316860416})")));
    // The largest 64-bit value fits an unsigned integer only. Read as signed it would turn into -1
    // and be taken for a low address.
    EXPECT_TRUE(hasMemoryAbove4G(Json::parse(R"([{"StartingAddress": 18446744073709551615}])")));
    // Missing values, texts, fractions, negatives and elements that are no maps count for
    // nothing.
    EXPECT_FALSE(hasMemoryAbove4G(Json::parse(
        R"([{"StartingAddress": "412316860416"}, {"EndingAddress": 5e9}, {"Name": "x"},
            {"StartingAddress": null}, {"StartingAddress": -5000000000}, 5000000000, [5000000000]])")));
    // A large number by itself is no range, not even outside a list.
    EXPECT_FALSE(hasMemoryAbove4G(Json(5000000000)));
}

// ---------------------------------------------------------------------------------------------
// Audio

const std::string kRealtekCodec =
    R"(HDAUDIO\FUNC_01&VEN_10EC&DEV_0256&SUBSYS_10431A20&REV_1000\4&1)";
// The codec's parent query answers with this ID. The codec's own ID has no place in the PCI tree,
// so its paths are taken from this device.
const std::string kHdaController =
    R"(PCI\VEN_8086&DEV_A348&SUBSYS_86941043&REV_10\3&11583659&0&FB)";
// An endpoint's ID names no vendor or device. Its parent, fetched by a script of its own, is the
// only link to the codec.
const std::string kSpeakers =
    R"(SWD\MMDEVAPI\{0.0.0.00000000}.{3F1B4C2E-8B5D-4E0A-9C27-1D5E6F7A8B9C})";
const std::string kMicrophone =
    R"(SWD\MMDEVAPI\{0.0.1.00000000}.{7A2C9E41-0D3B-4F6E-8A15-2B4C6D8E0F13})";

TEST(QueryAudio, JoinsEndpointsToTheirCodecAndAddsTheControllersPaths) {
    // Three steps are followed here. Each endpoint is asked for its parent, which is matched with
    // a codec's ID without regard to case. Each codec is then asked for its parent, the
    // controller. The controller is last asked for its properties, which go into the codec's
    // entry.
    Machine machine;
    machine.file({"AudioEndpoint", "Speakers (Realtek(R) Audio)", kSpeakers});
    machine.file({"AudioEndpoint", "Microphone (Realtek(R) Audio)", kMicrophone});
    // This endpoint's parent query fails below, so it belongs to no codec and must show up in no
    // entry, without harm to the other two.
    machine.file({"AudioEndpoint", "Headphones", R"(SWD\MMDEVAPI\{0.0.0.00000000}.{0})"});
    machine.file({"MEDIA", "Realtek(R) Audio", kRealtekCodec});
    // Get-PnpDeviceProperty prints the parent as Windows keeps it; the lists are keyed in upper
    // case.
    machine.processes.answerOutput(
        test::parentNeedle(kSpeakers),
        R"(HDAUDIO\FUNC_01&VEN_10EC&DEV_0256&SUBSYS_10431A20&REV_1000\4&1)"
        "\r\n");
    machine.processes.answerOutput(
        test::parentNeedle(kMicrophone),
        R"(hdaudio\func_01&ven_10ec&dev_0256&subsys_10431a20&rev_1000\4&1)"
        "\r\n");
    machine.processes.answer(test::parentNeedle(R"(SWD\MMDEVAPI\{0.0.0.00000000}.{0})"),
                             failedRun("Get-PnpDeviceProperty : not found"));
    // The answer ends in a line break but the property needle below has none before its closing
    // quote, so the parent ID must be trimmed before it goes into the next script.
    machine.processes.answerOutput(test::parentNeedle(kRealtekCodec), kHdaController + "\r\n");
    machine.processes.answerOutput(
        test::propertiesNeedle(kHdaController),
        devicePropertiesOutput("3", "Cannon Lake PCH cAVS",
                               {"PCIROOT(0)#PCI(1F03)", "ACPI(_SB_)#ACPI(PCI0)#ACPI(HDAS)"}));
    const Json audio = run([&] { return queryAudio(machine.probe); });

    // The IDs are the codec's, while paths, SubClass and Description are the controller's.
    // Endpoint names lose the part in parentheses, and Audio Endpoints is one text, not a Json
    // array. PCI(1F03) gives device 0x1f and function 0x3.
    EXPECT_EQ(audio, (Json{{"Realtek(R) Audio",
                            {{"Bus Type", "HDAUDIO"},
                             {"Device ID", "10EC-0256"},
                             {"Subsystem ID", "10431A20"},
                             {"Audio Endpoints", "[Speakers, Microphone]"},
                             {"ACPI Path", R"(\_SB.PCI0.HDAS)"},
                             {"PCI Path", "PciRoot(0x0)/Pci(0x1f,0x3)"},
                             {"SubClass", "3"},
                             {"Description", "Cannon Lake PCH cAVS"}}}}));
    // All endpoints come before the first codec, since the join needs their parents when a codec's
    // entry is built.
    EXPECT_EQ(machine.scripts(),
              (std::vector<std::string>{
                  parentDeviceScript(kSpeakers), parentDeviceScript(kMicrophone),
                  parentDeviceScript(R"(SWD\MMDEVAPI\{0.0.0.00000000}.{0})"),
                  parentDeviceScript(kRealtekCodec), devicePropertiesScript(kHdaController)}));
    EXPECT_EQ(AudioDevice::fromJson(audio["Realtek(R) Audio"]).audioEndpoints,
              "[Speakers, Microphone]");
}

TEST(QueryAudio, KeepsCodecsOfTheAudioBusesAndSkipsDisplayAudio) {
    Machine machine(true);
    // Three of these are display audio codecs on the same HDAUDIO bus as a codec that is kept, so
    // the bus alone cannot decide. The ROOT device is dropped as well. The other five, on the
    // HDAUDIO, INTELAUDIO, USB and ACP buses, stay.
    const std::vector<PnpEntityText> media = {
        {"MEDIA", "Intel(R) Display Audio",
         R"(HDAUDIO\FUNC_01&VEN_8086&DEV_2812&SUBSYS_80860101&REV_1000\4&1)"},
        {"MEDIA", "AMD High Definition Audio Device",
         R"(HDAUDIO\FUNC_01&VEN_1002&DEV_AA01&SUBSYS_00AA0100&REV_1008\5&1)"},
        {"MEDIA", "NVIDIA High Definition Audio",
         R"(HDAUDIO\FUNC_01&VEN_10DE&DEV_228E&SUBSYS_397D1462&REV_1001\5&2)"},
        {"MEDIA", "Virtual Audio Device", R"(ROOT\MEDIA\0000)"},
        {"MEDIA", "Realtek(R) Audio", kRealtekCodec},
        {"MEDIA", "Realtek(R) Audio",
         R"(INTELAUDIO\FUNC_01&VEN_10EC&DEV_0295&SUBSYS_10280872&REV_1000\5&3)"},
        {"MEDIA", "Logitech USB Headset", R"(USB\VID_046D&PID_0A44&MI_00\7&2A2C5D5E&0&0000)"},
        {"MEDIA", "AMD Audio CoProcessor", R"(ACP\FUNC_01&VEN_1022&DEV_15E2\4&1)"},
        {"MEDIA", "Smart Sound Technology", R"(INTELAUDIO\DSP&CTLR_DEV_A0C8\4&1)"},
    };
    for (const auto& entity : media) {
        machine.file(entity);
    }
    // Unlike an endpoint with a null ID, a MEDIA entity without one is left out entirely.
    Json nullId = test::pnpEntity({"MEDIA", "No ID", "x"});
    nullId["PNPDeviceID"] = nullptr;
    machine.probe.buckets.find("MEDIA")->push_back(nullId);
    const Json audio = run([&] { return queryAudio(machine.probe); });
    // The order is that of filing, and the second codec of the same name gets the suffix.
    EXPECT_EQ(keysOf(audio), (std::vector<std::string>{
                                 "Realtek(R) Audio", "Realtek(R) Audio\\_1", "Logitech USB Headset",
                                 "AMD Audio CoProcessor", "Smart Sound Technology"}));
    EXPECT_EQ(audio["Realtek(R) Audio\\_1"]["Device ID"], "10EC-0295");
    // A USB ID has VID and PID in place of VEN and DEV, and they are joined in the same way.
    EXPECT_EQ(audio["Logitech USB Headset"]["Device ID"], "046D-0A44");
    // This ID has a DEV part but no VEN part, so there is no pair to report. The entry stays and
    // lacks only the key.
    EXPECT_FALSE(audio["Smart Sound Technology"].contains("Device ID"));
    // The overview pass asks each kept codec for its parent and for nothing else.
    const auto scripts = machine.scripts();
    ASSERT_EQ(scripts.size(), 5u);
    for (const auto& script : scripts) {
        EXPECT_THAT(script, HasSubstr("DEVPKEY_Device_Parent"));
    }
    // The parent is known in the overview pass, but without a property query there are no paths to
    // add.
    EXPECT_FALSE(audio["Realtek(R) Audio"].contains("ACPI Path"));
}

TEST(QueryAudio, ACodecWithoutAParentGetsNoPaths) {
    Machine machine;
    machine.file({"MEDIA", "Realtek(R) Audio", kRealtekCodec});
    machine.processes.answer(test::parentNeedle(kRealtekCodec), failedRun("not found"));
    // The codec is kept with what its own ID tells. A missing parent is no error, in contrast to a
    // failing property query.
    EXPECT_EQ(run([&] { return queryAudio(machine.probe); }),
              (Json{{"Realtek(R) Audio",
                     {{"Bus Type", "HDAUDIO"},
                      {"Device ID", "10EC-0256"},
                      {"Subsystem ID", "10431A20"}}}}));
    // Only the parent script ran: without a parent ID no property script may be sent.
    EXPECT_EQ(machine.processes.calls.size(), 1u);
}

TEST(QueryAudio, QuotesInstanceIdsAndFailsWithThePropertyQuery) {
    // Endpoint, codec and controller each have a quote in their ID, and each answer leads to the
    // next script. If one ID went in unquoted, its needle would not match and the expected error
    // would never be reached.
    const std::string endpoint = R"(SWD\MMDEVAPI\{0.0.0.00000000}.{it's})";
    const std::string codec = R"(HDAUDIO\FUNC_01&VEN_10EC&DEV_0256\4&o'1)";
    Machine machine;
    machine.file({"AudioEndpoint", "Speakers (Realtek(R) Audio)", endpoint});
    machine.file({"MEDIA", "Realtek(R) Audio", codec});
    machine.processes.answerOutput("{it''s}", codec + "\r\n");
    machine.processes.answerOutput(R"(\4&o''1' -KeyName 'DEVPKEY_Device_Parent')",
                                   R"(PCI\VEN_8086&DEV_A348\3&o'2)");
    // The raw string ends at the first parenthesis that is followed by a double quote, so the
    // needle's last characters are @( and it matches the property script only, not a parent
    // script.
    machine.processes.answer(R"(-InstanceId 'PCI\VEN_8086&DEV_A348\3&o''2' -KeyName @()",
                             failedRun("Get-PnpDeviceProperty : Access is denied."));
    EXPECT_EQ(failure([&] { return queryAudio(machine.probe); }),
              "Failed to get device info: Get-PnpDeviceProperty : Access is denied.");
    // One parent script each for endpoint and codec, then the property script that fails.
    EXPECT_EQ(machine.processes.calls.size(), 3u);
}

TEST(QueryAudio, AnEndpointWithANullIdAsksForTheParentOfTheEmptyId) {
    Machine machine(true);
    // The entity has neither a name nor, after the next line, an ID. The missing name is listed as
    // Unknown among the codec's endpoints.
    Json endpoint = test::pnpEntity({"AudioEndpoint", std::nullopt, "x"});
    endpoint["PNPDeviceID"] = nullptr;
    machine.probe.buckets.find("AudioEndpoint")->push_back(endpoint);
    machine.file({"MEDIA", "Realtek(R) Audio", kRealtekCodec});
    // A null ID goes into the script as an empty literal. The scripted answer then joins the
    // endpoint to the codec, which shows that the endpoint was not skipped.
    machine.processes.answerOutput("-InstanceId '' ", kRealtekCodec + "\r\n");
    const Json audio = run([&] { return queryAudio(machine.probe); });
    EXPECT_EQ(audio["Realtek(R) Audio"]["Audio Endpoints"], "[Unknown]");
}

// ---------------------------------------------------------------------------------------------
// Network

const std::string kI219 = R"(PCI\VEN_8086&DEV_15BC&SUBSYS_86721043&REV_10\3&11583659&0&FE)";
// There is no SUBSYS part in a USB ID, so the expected entry has no Subsystem ID.
const std::string kUsbWifi = R"(USB\VID_0BDA&PID_B812\123456)";

// Six adapters, of which the tests expect two to be kept: the one on PCI and the one on USB. Those
// under SWD, ROOT, BTH and VMBUS are left out.
void fileNetwork(Machine& machine) {
    machine.file({"Net", "WAN Miniport (IP)", R"(SWD\MSRRAS\MS_NDISWANIP)"});
    machine.file({"Net", "Intel(R) Ethernet Connection (7) I219-V", kI219});
    machine.file({"Net", "Microsoft Kernel Debug Network Adapter", R"(ROOT\KDNIC\0000)"});
    machine.file({"Net", "Bluetooth Device (Personal Area Network)", R"(BTH\MS_BTHPAN\6&1)"});
    machine.file({"Net", "Realtek 8812BU Wireless LAN 802.11ac USB NIC", kUsbWifi});
    machine.file({"Net", "Hyper-V Virtual Ethernet Adapter", R"(VMBUS\{1}\2)"});
}

// Win32_NetworkAdapter's answer as Windows PowerShell 5.1 prints it: the PCI adapter's address
// in capitals with colons, the USB one's in Get-NetAdapter's dashed lower case, the Bluetooth
// PAN adapter's (whose entry is left out anyway) and an entry without an address.
const char* const kNetworkAddresses =
    "[\r\n"
    "    {\r\n"
    "        \"PNPDeviceID\":  \"PCI\\\\VEN_8086\\u0026DEV_15BC\\u0026SUBSYS_86721043\\u0026REV_10"
    "\\\\3\\u002611583659\\u00260\\u0026FE\",\r\n"
    "        \"MACAddress\":  \"04:D4:C4:5A:12:34\"\r\n"
    "    },\r\n"
    "    {\r\n"
    "        \"PNPDeviceID\":  \"USB\\\\VID_0BDA\\u0026PID_B812\\\\123456\",\r\n"
    "        \"MACAddress\":  \"00-e0-4c-81-92-a3\"\r\n"
    "    },\r\n"
    "    {\r\n"
    "        \"PNPDeviceID\":  \"BTH\\\\MS_BTHPAN\\\\6\\u00261\",\r\n"
    "        \"MACAddress\":  null\r\n"
    "    }\r\n"
    "]\r\n";

TEST(QueryNetwork, KeepsPciAdaptersWithPropertiesAndUsbAdaptersAsParsed) {
    Machine machine;
    fileNetwork(machine);
    machine.processes.answerOutput("Win32_NetworkAdapter", kNetworkAddresses);
    machine.processes.answerOutput(
        test::propertiesNeedle(kI219),
        devicePropertiesOutput("0", std::nullopt,
                               {"PCIROOT(0)#PCI(1F06)", "ACPI(_SB_)#ACPI(PCI0)#ACPI(GLAN)"}));
    const Json adapters = run([&] { return queryNetwork(machine.probe); });
    // The USB adapter has no paths or SubClass because it gets no property query. Its address
    // 00-e0-4c-81-92-a3 comes out as 00:E0:4C:81:92:A3, in the same form as the other one. A
    // property answer without a description gives an empty text, not a missing key.
    EXPECT_EQ(adapters, (Json{{"Intel(R) Ethernet Connection (7) I219-V",
                               {{"Bus Type", "PCI"},
                                {"Device ID", "8086-15BC"},
                                {"Subsystem ID", "86721043"},
                                {"ACPI Path", R"(\_SB.PCI0.GLAN)"},
                                {"PCI Path", "PciRoot(0x0)/Pci(0x1f,0x6)"},
                                {"SubClass", "0"},
                                {"Description", ""},
                                {"MAC Address", "04:D4:C4:5A:12:34"}}},
                              {"Realtek 8812BU Wireless LAN 802.11ac USB NIC",
                               {{"Bus Type", "USB"},
                                {"Device ID", "0BDA-B812"},
                                {"MAC Address", "00:E0:4C:81:92:A3"}}}}));
    // The addresses are fetched once for all adapters, ahead of the property scripts. The USB
    // adapter causes no script of its own.
    EXPECT_EQ(machine.scripts(), (std::vector<std::string>{std::string(networkAddressesScript()),
                                                           devicePropertiesScript(kI219)}));
}

TEST(QueryNetwork, TheOverviewPassRunsNothing) {
    Machine machine(true);
    fileNetwork(machine);
    const Json adapters = run([&] { return queryNetwork(machine.probe); });
    EXPECT_EQ(keysOf(adapters),
              (std::vector<std::string>{"Intel(R) Ethernet Connection (7) I219-V",
                                        "Realtek 8812BU Wireless LAN 802.11ac USB NIC"}));
    // Not even the address script is sent in the overview pass, so its entries have no MAC
    // Address.
    EXPECT_TRUE(machine.processes.calls.empty());
    EXPECT_EQ(NetworkDevice::fromJson(adapters["Intel(R) Ethernet Connection (7) I219-V"]).deviceId,
              "8086-15BC");
}

// The addresses only add to the adapters: a failed or unreadable answer leaves them without,
// the second with one line in the log.
TEST(QueryNetwork, AddressesThatCannotBeReadLeaveTheAdaptersWithout) {
    for (const bool malformed : {false, true}) {
        Machine machine;
        fileNetwork(machine);
        if (malformed) {
            machine.processes.answerOutput("Win32_NetworkAdapter", "[ {\"PNPDeviceID\": \r\n");
        } else {
            machine.processes.answer("Win32_NetworkAdapter", ProcessResult{1, "", "Access denied"});
        }
        // This answer must succeed; otherwise the property query would fail the whole category and
        // hide what the address failure does.
        machine.processes.answerOutput(test::propertiesNeedle(kI219),
                                       devicePropertiesOutput("0", std::nullopt, {}));
        const Json adapters = run([&] { return queryNetwork(machine.probe); });
        ASSERT_EQ(adapters.size(), 2u);
        for (const auto& [name, entry] : adapters.items()) {
            EXPECT_FALSE(entry.contains("MAC Address")) << name;
        }
        // Output that cannot be parsed is logged once, for the one script that fetches all
        // addresses, and a failed run is not logged at all.
        EXPECT_EQ(machine.diagnostics.lines.size(), malformed ? 1u : 0u);
    }
}

TEST(QueryNetwork, AFailingPropertyQueryFailsTheCategory) {
    Machine machine;
    fileNetwork(machine);
    // Here the run itself succeeds and only its output is unreadable. For properties that is as
    // fatal as a failed run.
    machine.processes.answerOutput(test::propertiesNeedle(kI219), "not JSON\r\n");
    // Only the presence of a message is checked. failure returns an empty text when nothing was
    // thrown, so that case fails here too.
    EXPECT_FALSE(failure([&] { return queryNetwork(machine.probe); }).empty());
}

// ---------------------------------------------------------------------------------------------
// Bluetooth

TEST(QueryBluetooth, KeepsTheUsbRadio) {
    const std::string radio = R"(USB\VID_8087&PID_0AAA\5&1)";
    Machine machine;
    // This entity and the others under BTH and BTHENUM belong to the same class as the radio, so
    // the class alone is not enough to find it. Only the one on the USB bus is kept.
    machine.file({"Bluetooth", "Bluetooth Device (RFCOMM Protocol TDI)", R"(BTH\MS_RFCOMM\7&1)"});
    machine.file({"Bluetooth", "Headset Hands-Free",
                  R"(BTHENUM\{0000110E-0000-1000-8000-00805F9B34FB}_LOCALMFG&0002\7&2)"});
    machine.file({"Bluetooth", "Intel(R) Wireless Bluetooth(R)", radio});
    machine.file({"Bluetooth", "Microsoft Bluetooth LE Enumerator", R"(BTH\MS_BTHLE\7&3)"});
    // The first argument is Json text: two quotes make an empty string, so SubClass is present but
    // empty in the entry.
    machine.processes.answerOutput(
        test::propertiesNeedle(radio),
        devicePropertiesOutput("\"\"", "Intel(R) Wireless Bluetooth(R)",
                               {"PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(14)",
                                "ACPI(_SB_)#ACPI(PCI0)#ACPI(XHC_)#ACPI(RHUB)#ACPI(HS14)"}));
    const Json radios = run([&] { return queryBluetooth(machine.probe); });
    // The PCI path ends at the controller: USBROOT and USB parts are not carried over. The ACPI
    // path goes all the way to the port, and XHC_ keeps its underscore although _SB_ loses its
    // own.
    EXPECT_EQ(radios, (Json{{"Intel(R) Wireless Bluetooth(R)",
                             {{"Bus Type", "USB"},
                              {"Device ID", "8087-0AAA"},
                              {"ACPI Path", R"(\_SB.PCI0.XHC_.RHUB.HS14)"},
                              {"PCI Path", "PciRoot(0x0)/Pci(0x14,0x0)"},
                              {"SubClass", ""},
                              {"Description", "Intel(R) Wireless Bluetooth(R)"}}}}));
    // One script in all: the entities that were left out were not asked about.
    EXPECT_EQ(machine.scripts(), std::vector<std::string>{devicePropertiesScript(radio)});
    EXPECT_EQ(BluetoothDevice::fromJson(radios["Intel(R) Wireless Bluetooth(R)"]).deviceId,
              "8087-0AAA");

    // A second machine repeats the query as an overview pass. The entry shrinks to what the
    // instance ID tells.
    Machine overview(true);
    overview.file({"Bluetooth", "Intel(R) Wireless Bluetooth(R)", radio});
    EXPECT_EQ(run([&] { return queryBluetooth(overview.probe); }),
              (Json{{"Intel(R) Wireless Bluetooth(R)",
                     {{"Bus Type", "USB"}, {"Device ID", "8087-0AAA"}}}}));
    EXPECT_TRUE(overview.processes.calls.empty());
}

TEST(QueryBluetooth, AFailingPropertyQueryFailsTheCategory) {
    Machine machine;
    machine.file({"Bluetooth", "Intel(R) Wireless Bluetooth(R)", R"(USB\VID_8087&PID_0AAA\5&1)"});
    // The needle is just the cmdlet's name, so it would match whichever device the script asks
    // about.
    machine.processes.answer("Get-PnpDeviceProperty", failedRun("boom"));
    EXPECT_EQ(failure([&] { return queryBluetooth(machine.probe); }),
              "Failed to get device info: boom");
}

// ---------------------------------------------------------------------------------------------
// Disk controllers

TEST(QueryDiskControllers, ReadsHdcThenScsiAdaptersAndSkipsCardReaders) {
    const std::string sata = R"(PCI\VEN_8086&DEV_A352&SUBSYS_86941043&REV_10\3&11583659&0&B8)";
    const std::string nvme = R"(PCI\VEN_144D&DEV_A808&SUBSYS_A801144D&REV_00\4&3A0E5E8&0&00E8)";
    const std::string unlisted = R"(PCI\VEN_1B4B&DEV_FFFF&SUBSYS_00000000&REV_00\4&1)";
    const std::string sd = R"(PCI\VEN_1217&DEV_FFF0&SUBSYS_85A01043&REV_01\4&2)";
    Machine machine;
    // The SCSIAdapter entities are filed first, yet the result lists the HDC ones first. The order
    // in which the query reads the buckets decides, not the order of filing.
    machine.file({"SCSIAdapter", "Standard NVM Express Controller", nvme});
    machine.file({"SCSIAdapter", "Microsoft Storage Spaces Controller", R"(ROOT\SPACEPORT\0000)"});
    machine.file({"SCSIAdapter", "Marvell Controller", unlisted});
    machine.file({"HDC", "Standard SATA AHCI Controller", sata});
    // This entity and the next are left out as card readers, while SD Host Controller below is
    // kept. A rule that dropped every name containing SD Host would break this test.
    machine.file({"HDC", "PCI SD Host Controller", R"(PCI\VEN_1217&DEV_8620\4&3)"});
    machine.file({"HDC", "O2Micro MMC Host", R"(PCI\VEN_1217&DEV_8621\4&4)"});
    machine.file({"HDC", "SD Host Controller", sd});
    machine.file({"HDC", "Standard SATA AHCI Controller", R"(PCI\VEN_1B21&DEV_0612\4&5)"});
    // One answer serves all five kept controllers, so their paths are equal here and only names
    // and IDs tell them apart.
    machine.processes.answerOutput(
        "Get-PnpDeviceProperty",
        devicePropertiesOutput("6", std::nullopt,
                               {"PCIROOT(0)#PCI(1700)", "ACPI(_SB_)#ACPI(PCI0)#ACPI(SAT0)"}));
    const Json controllers = run([&] { return queryDiskControllers(machine.probe); });
    // Names from the PCI ID list replace the generic ones Windows gives, which would otherwise be
    // alike for many controllers. A device the list lacks, such as the Marvell Controller, keeps
    // its Windows name.
    EXPECT_EQ(
        keysOf(controllers),
        (std::vector<std::string>{"Cannon Lake PCH SATA AHCI Controller", "SD Host Controller",
                                  "ASM1061/ASM1062 Serial ATA Controller",
                                  "NVMe SSD Controller SM981/PM981/PM983", "Marvell Controller"}));
    EXPECT_EQ(controllers["Cannon Lake PCH SATA AHCI Controller"],
              (Json{{"Bus Type", "PCI"},
                    {"Device ID", "8086-A352"},
                    {"Subsystem ID", "86941043"},
                    {"ACPI Path", R"(\_SB.PCI0.SAT0)"},
                    {"PCI Path", "PciRoot(0x0)/Pci(0x17,0x0)"},
                    {"SubClass", "6"},
                    {"Description", ""}}));
    const auto scripts = machine.scripts();
    // Five controllers were kept, so there are five scripts; the ones left out cost none. The
    // three from HDC take places 0 to 2, which puts the first from SCSIAdapter at 3.
    ASSERT_EQ(scripts.size(), 5u);
    EXPECT_EQ(scripts[0], devicePropertiesScript(sata));
    EXPECT_EQ(scripts[3], devicePropertiesScript(nvme));
}

TEST(QueryDiskControllers, TheOverviewPassRunsNothingAndOneNameGetsTwoKeys) {
    Machine machine(true);
    // The list has no name for this device ID, so all three keep the same Windows name and
    // collide.
    machine.file({"HDC", "Standard SATA AHCI Controller", R"(PCI\VEN_1B4B&DEV_FFFE\4&1)"});
    machine.file({"HDC", "Standard SATA AHCI Controller", R"(PCI\VEN_1B4B&DEV_FFFE\4&2)"});
    machine.file({"HDC", "Standard SATA AHCI Controller", R"(PCI\VEN_1B4B&DEV_FFFE\4&3)"});
    const Json controllers = run([&] { return queryDiskControllers(machine.probe); });
    // The suffix counts upwards from the plain name, so the third entry ends in 2 and does not
    // stack a second suffix on the first.
    EXPECT_EQ(keysOf(controllers), (std::vector<std::string>{"Standard SATA AHCI Controller",
                                                             "Standard SATA AHCI Controller\\_1",
                                                             "Standard SATA AHCI Controller\\_2"}));
    EXPECT_TRUE(machine.processes.calls.empty());
}

TEST(QueryDiskControllers, AFailingPropertyQueryFailsTheCategory) {
    Machine machine;
    machine.file({"HDC", "Standard SATA AHCI Controller", R"(PCI\VEN_8086&DEV_A352\3&1)"});
    // As for display adapters, one failed property query ends the whole query with an error
    // instead of giving an entry without paths.
    machine.processes.answer("Get-PnpDeviceProperty", failedRun("denied"));
    EXPECT_EQ(failure([&] { return queryDiskControllers(machine.probe); }),
              "Failed to get device info: denied");
}

} // namespace
} // namespace quelbo
