#include "knowledge/advice/plan_machine.h"

#include "knowledge/advice/config_plan_tables.h"

#include <algorithm>

namespace quelbo {
namespace {

// The row of the platform and form factor for the role of the graphics; a row for any role
// where there is none for this one.
const SmbiosRow* findRow(const PlanMachine& m, PlanGraphicsRole role) {
    const SmbiosRow* fallback = nullptr;
    for (const SmbiosRow& row : smbiosTable()) {
        if (row.platform != m.platform || row.form != m.form) {
            continue;
        }
        if (row.role == role) {
            return &row;
        }
        if (row.role == PlanGraphicsRole::Any && !fallback) {
            fallback = &row;
        }
    }
    return fallback;
}

} // namespace

// The Mac model to pose as, and the one to switch to where its own releases end.
void planSmbios(const PlanMachine& m, ConfigPlan& plan) {
    // Without a driven iGPU the guides choose as for a dGPU-only machine.
    const PlanGraphicsRole role = m.drivenCard || !m.igpuDriven() ? PlanGraphicsRole::DgpuDrives
                                                                  : PlanGraphicsRole::IgpuDrives;
    std::string reason;
    std::vector<SmbiosStepRow> steps;
    const bool noIgpuIntel = !m.amd && m.form == PlanFormFactor::Desktop && !m.igpuDriven() &&
                             m.platform >= PlanPlatform::Skylake &&
                             m.platform <= PlanPlatform::CometLake;
    if ((m.amd || noIgpuIntel) && m.drivenCard &&
        isPolarisOrNewer(m.drivenCard->judgement.generation)) {
        // Every iMac model assumes a working iGPU; without one only MacPro7,1 and iMacPro1,1
        // let the card do all the work (Polaris, Vega or Navi; 10.15 on for MacPro7,1).
        reason = std::string(m.amd ? "AMD 处理器" : "核显未启用或没有驱动") +
                 ", 独立显卡 (Polaris 及更新) 负责一切, 只有 MacPro7,1/iMacPro1,1 允许这样";
        if (startsBefore(m.range, "10.15")) {
            reason += "; 需要 10.13/10.14 时用 iMacPro1,1";
        }
        steps.push_back({"MacPro7,1", "26", "", false});
    } else if (const SmbiosRow* row = findRow(m, role)) {
        reason = std::string(row->reason);
        for (const SmbiosStepRow& step : row->steps) {
            if (!step.model.empty() || !step.reason.empty()) {
                steps.push_back(step);
            }
        }
    }
    if (steps.empty()) {
        plan.smbios.push_back(
            {"", "", "这一代处理器的机型选择尚未收录, 请参考 Dortania 指南", true});
        return;
    }
    // Comet Lake desktops by core count; the guide's two pages disagree for 10 cores.
    if (steps.front().model == "iMac20,1" && m.cpu->numberOfCores.value_or(0) >= 10) {
        steps.front() = {"iMac20,2", "26", "", true};
        reason = "Comet Lake 台式机, 10 核 (i9-10850K 及以上): Comet Lake 页面用 iMac20,2, "
                 "机型总表却说除 i9-10900K 外都用 iMac20,1, 两者不一致, 未经确认";
    }
    // Whiskey Lake-U is the guide's 15 W quad core: MacBookPro15,4.
    if (m.platform == PlanPlatform::CoffeeLake && m.form == PlanFormFactor::Ultrabook &&
        m.cpu->codename.value_or("").starts_with("Whiskey Lake")) {
        steps.front().model = "MacBookPro15,4";
    }
    const SmbiosStepRow& first = steps.front();
    std::string firstReason = reason;
    if (!first.reason.empty()) {
        firstReason += "; " + std::string(first.reason);
    } else if (!first.last.empty() && planVersion(first.last) < planVersion(m.range.last)) {
        firstReason += "; 该机型最后支持 macOS " + std::string(first.last);
    }
    plan.smbios.push_back(
        {std::string(first.model), std::string(first.last), firstReason, first.unconfirmed});
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const SmbiosStepRow& previous = steps[i - 1];
        if (previous.last.empty() || planVersion(previous.last) >= planVersion(m.range.last)) {
            break;
        }
        std::string stepReason(steps[i].reason);
        if (!steps[i].last.empty() && planVersion(steps[i].last) < planVersion(m.range.last) &&
            i + 1 == steps.size()) {
            stepReason += "; 该机型最后支持 macOS " + std::string(steps[i].last);
        }
        plan.smbios.push_back({std::string(steps[i].model), std::string(steps[i].last), stepReason,
                               steps[i].unconfirmed});
    }
}

} // namespace quelbo
