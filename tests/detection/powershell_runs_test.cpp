// How many scripts a detection runs on each recorded machine, and in how many PowerShell
// processes: one, whatever the pass, since every start costs 0.5 to 1 s on Windows. The figures
// are those of bench/README.md: the inventory first, then the runs the categories share: one
// joined run of the machine-wide queries and one batched run per kind of per-device question
// (properties, parents, display adapters' resources).

#ifdef QUELBO_RECORDED_MACHINES

#include "backends/windows/device_batches.h"
#include "backends/windows/powershell_runner.h"
#include "backends/windows/windows_probe.h"
#include "model/categories.h"
#include "support/manual_clock.h"
#include "support/recorded/detection_tally.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace quelbo {
namespace {

using test::DetectionTally;
using test::tallyDetection;

struct Pass {
    const char* name;
    std::vector<InfoCategory> categories;
    bool overview;
};

const std::vector<Pass>& passes() {
    static const std::vector<Pass> all = {
        {"overview", overviewCategories(), true},
        {"detailed", detailCategories(), false},
        {"all", {InfoCategory::ALL}, false},
    };
    return all;
}

struct Expected {
    const char* machine;
    // Scripts run in each pass, in the order of passes().
    std::size_t overview, detailed, all;
};

TEST(PowerShellRunsTest, EachRecordedMachineStartsThePinnedRuns) {
    const Expected cases[] = {
        // Overview, detailed and all.
        {"amd-desktop", 4, 5, 5},   {"cometlake-laptop", 4, 5, 5}, {"haswell-desktop", 4, 5, 5},
        {"intel-desktop", 4, 5, 5}, {"intel-laptop", 4, 5, 5},     {"unknown-gpu-desktop", 4, 5, 5},
    };
    ASSERT_EQ(std::size(cases), test::recordedMachineNames().size())
        << "a recorded machine without pinned figures";
    for (const Expected& c : cases) {
        const std::size_t figures[] = {c.overview, c.detailed, c.all};
        for (std::size_t i = 0; i < passes().size(); ++i) {
            const Pass& pass = passes()[i];
            SCOPED_TRACE(std::string(c.machine) + ", " + pass.name);
            const DetectionTally tally =
                tallyDetection(test::samplesFolder() / c.machine, pass.categories, pass.overview);
            EXPECT_EQ(tally.runs.size(), figures[i]);
            EXPECT_EQ(tally.starts, 1);
            for (const auto& run : tally.runs) {
                EXPECT_NE(run.kind, "unrecognised") << "a script the recording cannot answer";
            }
        }
    }
}

// The query kinds a detection on a recorded machine must never need on their own: every
// device it asks about is in the batches, and every machine-wide query in the joined run.
bool askedOnItsOwn(const std::string& kind) {
    return kind != "pnp-inventory" && !kind.ends_with("-batch") && kind != "joined-queries";
}

// A detection runs the inventory once and then its categories, which share the joined and
// batched runs instead of adding their own, each such run at most once and no query run on its
// own, all in the one PowerShell process.
TEST(PowerShellRunsTest, CategoriesRunSideBySideAfterOneInventorySharingTheirRuns) {
    for (const std::string& machine : test::recordedMachineNames()) {
        const Pass& pass = passes()[2]; // every category, detailed
        SCOPED_TRACE(machine);
        const auto folder = test::samplesFolder() / machine;
        std::size_t runs = 1;
        for (const InfoCategory category : expandCategories(pass.categories)) {
            const DetectionTally alone = tallyDetection(folder, {category}, pass.overview);
            ASSERT_FALSE(alone.runs.empty());
            EXPECT_EQ(alone.runs.front().kind, "pnp-inventory");
            EXPECT_EQ(alone.runs.front().round, 1);
            runs += alone.runs.size() - 1;
        }
        const DetectionTally whole = tallyDetection(folder, pass.categories, pass.overview);
        EXPECT_LT(whole.runs.size(), runs);
        EXPECT_EQ(whole.starts, 1);
        std::map<std::string, int> kinds;
        for (const auto& run : whole.runs) {
            ++kinds[run.kind];
            EXPECT_FALSE(askedOnItsOwn(run.kind)) << run.kind << " " << run.instanceId;
        }
        for (const auto& [kind, count] : kinds) {
            EXPECT_EQ(count, 1) << kind;
        }
    }
}

// The operations as they ran before the joined and batched runs, and as a detection falls back
// to when they fail: one run per query and device.
CategoryOperations withoutSharedRuns() {
    CategoryOperations separate = windowsCategoryOperations();
    separate.startSharedQueries = nullptr;
    return separate;
}

// The old path, one run per query and per device, stays what a detection falls back to;
// without the shared runs a detailed detection runs each query on its own.
TEST(PowerShellRunsTest, WithoutSharedRunsEachQueryRunsOnItsOwn) {
    const DetectionTally tally = tallyDetection(test::samplesFolder() / "intel-desktop",
                                                detailCategories(), false, withoutSharedRuns());
    EXPECT_EQ(tally.runs.size(), 33u);
    EXPECT_EQ(tally.starts, 1);
    for (const auto& run : tally.runs) {
        EXPECT_TRUE(run.kind == "pnp-inventory" || askedOnItsOwn(run.kind)) << run.kind;
    }
}

// The recorded desktop with 500 more System-class devices, as a workstation board or a dock
// full of devices lists: the batched property query of a whole detection, past the
// 32,767 characters a command line may hold, still run as batches, in the one process, and every
// added device reaches the device maps.
TEST(PowerShellRunsTest, FiveHundredMoreDevicesStayInTheBatches) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::filesystem::path folder = std::filesystem::path(temp.path().toStdString()) / "big";
    std::filesystem::copy(test::samplesFolder() / "intel-desktop", folder,
                          std::filesystem::copy_options::recursive);
    std::string inventory;
    {
        std::ifstream in(folder / "pnp-inventory.json", std::ios::binary);
        inventory.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string added;
    std::ofstream answers(folder / "answers.tsv", std::ios::app | std::ios::binary);
    for (int i = 0; i < 500; ++i) {
        // A PCI function's instance ID, as the chipset's own devices have.
        const std::string id =
            "PCI\\VEN_8086&DEV_7A27&SUBSYS_88821043&REV_11\\3&11583659&0&" + std::to_string(i);
        const Json entity = {{"Name", "Intel(R) Power Engine Plug-in " + std::to_string(i)},
                             {"PNPClass", "System"},
                             {"PNPDeviceID", id},
                             {"HardwareID", "PCI\\VEN_8086&DEV_7A27&SUBSYS_88821043&REV_11"},
                             {"ConfigManagerErrorCode", 0}};
        added += ",\r\n" + entity.dump(4);
        const std::string file = "added-" + std::to_string(i) + ".json";
        std::ofstream(folder / "device-properties-batch" / file, std::ios::binary)
            << "{\r\n    \"SubClass\":  \"\",\r\n    \"DeviceDescription\":  \"\",\r\n"
               "    \"LocationPaths\":  [\r\n"
               "                          \"ACPI(_SB_)#ACPI(PEPD)\"\r\n"
               "                      ]\r\n}";
        std::ofstream(folder / "parent-device-batch" / file, std::ios::binary)
            << "\"ACPI\\\\PNP0A08\\\\0\"";
        answers << "device-properties-batch\t" << id << "\t0\tdevice-properties-batch/" << file
                << "\t-\n"
                << "parent-device-batch\t" << id << "\t0\tparent-device-batch/" << file << "\t-\n";
    }
    answers.close();
    // Into ConvertTo-Json's array, after its last object.
    const std::size_t lastObject = inventory.rfind('}', inventory.rfind(']'));
    ASSERT_NE(lastObject, std::string::npos);
    inventory.insert(lastObject + 1, added);
    std::ofstream(folder / "pnp-inventory.json", std::ios::binary) << inventory;

    // Every category: the System map is where the chipset's and the firmware's devices stand.
    const DetectionTally tally = tallyDetection(folder, {InfoCategory::ALL}, false);
    EXPECT_EQ(tally.starts, 1);
    EXPECT_EQ(tally.runs.size(), 5u);
    for (const auto& run : tally.runs) {
        EXPECT_FALSE(askedOnItsOwn(run.kind)) << run.kind << " " << run.instanceId;
        if (run.kind == "device-properties-batch") {
            EXPECT_GT(run.instanceIds.size(), 500u);
            // More than a command line could carry.
            EXPECT_GT(devicePropertiesBatchScript(run.instanceIds).size(), 32767u);
        }
    }
    const Json& system = tally.snapshot["deviceMaps"]["System"];
    for (const int i : {0, 499}) {
        const std::string name = "Intel(R) Power Engine Plug-in " + std::to_string(i);
        ASSERT_TRUE(system.contains(name)) << name;
        EXPECT_EQ(system[name]["ACPI Path"], "\\_SB.PEPD");
    }
}

// Audio on its own, a device at a time, comes to the same snapshot as with the shared runs,
// still in one PowerShell process.
TEST(PowerShellRunsTest, AudioAsksItsDevicesEachOnItsOwnInTheSameProcess) {
    for (const std::string& machine : test::recordedMachineNames()) {
        SCOPED_TRACE(machine);
        const auto folder = test::samplesFolder() / machine;
        const DetectionTally detailed =
            tallyDetection(folder, {InfoCategory::Audio}, false, withoutSharedRuns());
        EXPECT_EQ(detailed.starts, 1);
        EXPECT_GT(detailed.runs.size(), 3u);
        EXPECT_EQ(detailed.snapshot, tallyDetection(folder, {InfoCategory::Audio}, false).snapshot);
    }
}

// A warning the console host prints on standard output, in a machine-wide query or in a
// device's query, costs neither a value, nor a run, nor a line: the shared runs read past it,
// and so does a query on its own.
TEST(PowerShellRunsTest, AWarningCostsNoValueAndNoRun) {
    const standin::FaultTarget warned[] = {
        {"processors", {}},
        {"device-properties", {}},
        {"parent-device", {}},
        {"edid-registry", {}},
    };
    for (const std::string& machine : test::recordedMachineNames()) {
        const auto folder = test::samplesFolder() / machine;
        const DetectionTally healthy = tallyDetection(folder, detailCategories(), false);
        for (const standin::FaultTarget& target : warned) {
            SCOPED_TRACE(machine + ", a warning in " + target.kind);
            standin::Faults faults;
            faults.warning = target;
            const DetectionTally tally = tallyDetection(folder, detailCategories(), false,
                                                        windowsCategoryOperations(), faults);
            EXPECT_EQ(tally.snapshot, healthy.snapshot);
            EXPECT_EQ(tally.runs.size(), healthy.runs.size());
            EXPECT_EQ(tally.rounds, healthy.rounds);
            EXPECT_EQ(tally.diagnostics, healthy.diagnostics);
        }
        // Each query on its own, as when the shared runs fail.
        for (const char* kind : {"processors", "device-properties"}) {
            SCOPED_TRACE(machine + ", a warning in " + kind + ", each query on its own");
            standin::Faults faults;
            faults.warning = standin::FaultTarget{kind, {}};
            EXPECT_EQ(tallyDetection(folder, detailCategories(), false, withoutSharedRuns(), faults)
                          .snapshot,
                      healthy.snapshot);
        }
    }
}

// A detailed detection on a clock, each PowerShell start lasting a second and each script
// 100 ms, with what it left behind, how long it took and how many processes it started.
struct TimedDetection {
    Json snapshot;
    std::string diagnostics;
    std::chrono::milliseconds took{0};
    std::vector<test::RecordedMachineRunner::Run> runs;
    int starts = 0;
};

TimedDetection detectOnClock(const std::string& machine, standin::Faults faults,
                             CategoryOperations operations = windowsCategoryOperations()) {
    using namespace std::chrono_literals;
    test::ManualClock clock;
    test::RecordedMachineRunner runner(test::samplesFolder() / machine, clock, 100ms,
                                       std::move(faults), 1s);
    test::RecordingDiagnosticLog diagnostics;
    HardwareInfoService service(withPowerShell(std::move(operations), runner), diagnostics, clock);
    const std::string key(kDetailSnapshotKey);
    TimedDetection timed;
    timed.took = std::chrono::duration_cast<std::chrono::milliseconds>(test::detectOnManualClock(
        service, clock, DetectionProfile{detailCategories(), false, key}, 100ms));
    if (const auto snapshot = service.cachedSnapshot(key)) {
        timed.snapshot = snapshot->toJson();
    }
    timed.diagnostics = diagnostics.text();
    timed.runs = runner.runs();
    timed.starts = runner.starts();
    return timed;
}

// The CSM query hangs for 150 s, well past the time limit of a run. The joined run is stopped at
// the limit with the answers of the queries before it; the CSM query is not run again but ends
// as when it hung on its own, with its line and the value its failure gives; the queries after
// it run on their own. So the detection ends a moment after the limit, not at twice the limit,
// and every other category keeps its value.
TEST(PowerShellRunsTest, AHungQueryEndsTheDetectionNearTheTimeLimit) {
    using namespace std::chrono_literals;
    standin::Faults faults;
    faults.hang = standin::FaultTarget{"csm", {}};
    faults.hangFor = 150s;
    for (const std::string& machine : test::recordedMachineNames()) {
        SCOPED_TRACE(machine);
        const TimedDetection healthy = detectOnClock(machine, {});
        const TimedDetection alone = detectOnClock(machine, faults, withoutSharedRuns());
        const TimedDetection hung = detectOnClock(machine, faults);
        ASSERT_TRUE(healthy.snapshot.contains("CSM"));
        // On a good day: one start and five scripts.
        EXPECT_LE(healthy.took, 2000ms);
        EXPECT_EQ(healthy.starts, 1);
        // The hang ends its process; what comes after it gets one fresh process.
        EXPECT_EQ(hung.starts, 2);

        EXPECT_GE(hung.took, kPowerShellTimeLimit);
        EXPECT_LT(hung.took, kPowerShellTimeLimit + 5s);
        EXPECT_EQ(hung.snapshot["CSM"], alone.snapshot["CSM"]);
        EXPECT_EQ(hung.snapshot["CSM"], false);
        Json others = hung.snapshot;
        Json healthyOthers = healthy.snapshot;
        others.erase("CSM");
        healthyOthers.erase("CSM");
        EXPECT_EQ(others, healthyOthers);

        EXPECT_EQ(alone.diagnostics, "Error querying CSM state: PowerShell did not finish within "
                                     "120 seconds and was stopped\n");
        EXPECT_EQ(hung.diagnostics,
                  "Joined machine-wide queries stopped at the time limit while this query ran; it "
                  "ends as a run stopped at the limit, and the queries after it run on their "
                  "own: CSM\n" +
                      alone.diagnostics);
        for (const auto& run : hung.runs) {
            EXPECT_NE(run.kind, "csm") << "the hung query ran again";
        }
    }
}

} // namespace
} // namespace quelbo

#endif
