#pragma once

// Category operations that answer from a canned machine instead of running probes, for tests
// of everything above the coordinator. Header-only.

#include "backends/windows/windows_probe.h"
#include "model/categories.h"
#include "model/json.h"
#include "support/wait.h"

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>

namespace quelbo::test {

struct CannedMachine {
    // Category -> the value its probe returns; a category without an answer fails.
    std::map<InfoCategory, Json> answers;
    // Holds each detection's PnP step open this long (served by a timer on the event loop).
    std::chrono::milliseconds pnpDelay{0};
    bool failPnp = false;

    int pnpRuns = 0;
    std::map<InfoCategory, int> queries;
};

inline QCoro::Task<void> cannedPnp(std::shared_ptr<CannedMachine> machine) {
    ++machine->pnpRuns;
    co_await delayOnEventLoop(machine->pnpDelay);
    if (machine->failPnp) {
        throw std::runtime_error("PnP inventory failed");
    }
}

inline QCoro::Task<Json> cannedCategory(std::shared_ptr<CannedMachine> machine,
                                        InfoCategory category) {
    ++machine->queries[category];
    const auto it = machine->answers.find(category);
    if (it == machine->answers.end()) {
        throw std::runtime_error("no canned answer");
    }
    // A copy: QCoro moves from a non-const lvalue given to co_return, which would empty the
    // canned answer for the next detection.
    Json answer = it->second;
    co_return answer;
}

inline CategoryOperations cannedOperations(std::shared_ptr<CannedMachine> machine) {
    CategoryOperations operations;
    operations.enumeratePnp = [machine](DetectionContext&) { return cannedPnp(machine); };
    for (std::size_t index = 1; index < kCategoryCount; ++index) {
        const auto category = static_cast<InfoCategory>(index);
        operations.byIndex[index] = [machine, category](DetectionContext&) {
            return cannedCategory(machine, category);
        };
    }
    return operations;
}

// A small machine: one processor, a board, the operating system and the firmware flags.
inline std::shared_ptr<CannedMachine> smallMachine() {
    auto machine = std::make_shared<CannedMachine>();
    machine->answers[InfoCategory::CPU] = Json::array({Json{{"Manufacturer", "GenuineIntel"},
                                                            {"Name", "Intel(R) Core(TM) i5-9400"},
                                                            {"NumberOfCores", 6}}});
    machine->answers[InfoCategory::Motherboard] =
        Json{{"Manufacturer", "ASUSTeK"}, {"Product", "PRIME B360M-A"}};
    machine->answers[InfoCategory::OperatingSystem] =
        Json{{"Caption", "Microsoft Windows 11 专业版"}, {"BuildNumber", "22631"}};
    machine->answers[InfoCategory::AHCI] = true;
    machine->answers[InfoCategory::SecureBoot] = false;
    return machine;
}

} // namespace quelbo::test
