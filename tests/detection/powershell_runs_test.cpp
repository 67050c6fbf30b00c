// How many PowerShell processes a detection starts on each recorded machine, and how many of
// them it awaits one after another. Each run costs 0.2 to 1 s on Windows, so a change that adds
// runs, or that awaits in turn what may run at once, shows here first. The figures are those of
// bench/README.md: the inventory first, then every category at once beside the runs they share:
// one joined run of the machine-wide queries and one batched run per kind of per-device
// question (properties, parents, display adapters' resources).

#ifdef QUELBO_RECORDED_MACHINES

#include "model/categories.h"
#include "backends/windows/windows_probe.h"
#include "support/recorded/detection_tally.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // Runs and rounds (the inventory's one plus the longest chain) of each pass, in the order
    // of passes().
    struct Figures {
        std::size_t runs;
        int rounds;
    } overview, detailed, all;
};

TEST(PowerShellRunsTest, EachRecordedMachineStartsThePinnedRuns) {
    const Expected cases[] = {
        // Overview, detailed and all: runs, then rounds.
        {"amd-desktop", {4, 2}, {5, 2}, {5, 2}},
        {"cometlake-laptop", {4, 2}, {5, 2}, {5, 2}},
        {"haswell-desktop", {4, 2}, {5, 2}, {5, 2}},
        {"intel-desktop", {4, 2}, {5, 2}, {5, 2}},
        {"intel-laptop", {4, 2}, {5, 2}, {5, 2}},
        {"unknown-gpu-desktop", {4, 2}, {5, 2}, {5, 2}},
    };
    ASSERT_EQ(std::size(cases), test::recordedMachineNames().size())
        << "a recorded machine without pinned figures";
    for (const Expected& c : cases) {
        const Expected::Figures figures[] = {c.overview, c.detailed, c.all};
        for (std::size_t i = 0; i < passes().size(); ++i) {
            const Pass& pass = passes()[i];
            SCOPED_TRACE(std::string(c.machine) + ", " + pass.name);
            const DetectionTally tally =
                tallyDetection(test::samplesFolder() / c.machine, pass.categories, pass.overview);
            EXPECT_EQ(tally.runs.size(), figures[i].runs);
            EXPECT_EQ(tally.rounds, figures[i].rounds);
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

// A detection runs the inventory once and then its categories side by side: it lasts the
// inventory plus its longest category, and the categories share the joined and batched runs
// instead of adding their own, each such run at most once and no query run on its own.
TEST(PowerShellRunsTest, CategoriesRunSideBySideAfterOneInventorySharingTheirRuns) {
    for (const std::string& machine : test::recordedMachineNames()) {
        const Pass& pass = passes()[2]; // every category, detailed
        SCOPED_TRACE(machine);
        const auto folder = test::samplesFolder() / machine;
        std::size_t runs = 1;
        int longest = 0;
        for (const InfoCategory category : expandCategories(pass.categories)) {
            const DetectionTally alone = tallyDetection(folder, {category}, pass.overview);
            ASSERT_FALSE(alone.runs.empty());
            EXPECT_EQ(alone.runs.front().kind, "pnp-inventory");
            EXPECT_EQ(alone.runs.front().round, 1);
            runs += alone.runs.size() - 1;
            longest = std::max(longest, alone.rounds - 1);
        }
        const DetectionTally whole = tallyDetection(folder, pass.categories, pass.overview);
        EXPECT_LT(whole.runs.size(), runs);
        EXPECT_EQ(whole.rounds, 1 + longest);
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

// The old path, one run per query and per device, stays what a detection falls back to;
// without the shared runs a detailed detection runs each query on its own.
TEST(PowerShellRunsTest, WithoutSharedRunsEachQueryRunsOnItsOwn) {
    CategoryOperations separate = windowsCategoryOperations();
    separate.startSharedQueries = nullptr;
    const DetectionTally tally = tallyDetection(test::samplesFolder() / "intel-desktop",
                                                detailCategories(), false, std::move(separate));
    EXPECT_EQ(tally.runs.size(), 32u);
    EXPECT_EQ(tally.rounds, 7);
    for (const auto& run : tally.runs) {
        EXPECT_TRUE(run.kind == "pnp-inventory" || askedOnItsOwn(run.kind)) << run.kind;
    }
}

} // namespace
} // namespace quelbo

#endif
