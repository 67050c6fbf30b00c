#include "knowledge/gpu_identifier.h"

#include "model/text.h"

#include <limits>
#include <unordered_map>
#include <vector>

namespace quelbo {

namespace {

std::string_view kindText(GpuKind kind) {
    return kind == GpuKind::Integrated ? kIntegratedGpu : kDiscreteGpu;
}

const GpuPrefixRule* firstFittingRule(std::span<const GpuPrefixRule> rules,
                                      std::string_view devicePart) {
    for (const GpuPrefixRule& rule : rules) {
        for (const std::string_view prefix : rule.prefixes) {
            if (!prefix.empty() && devicePart.starts_with(prefix)) {
                return &rule;
            }
        }
    }
    return nullptr;
}

// The device part as a hexadecimal number; 0 when it is not one (0 is in no table). Leading
// zeros do not count; a number beyond 32 bits is in no table either and also gives 0.
std::uint32_t hexValue(std::string_view devicePart) {
    const NumberReading reading = readUnsigned(
        devicePart, {.base = 16, .maximum = std::numeric_limits<std::uint32_t>::max()});
    return reading.ok() ? static_cast<std::uint32_t>(reading.value) : 0;
}

struct NvidiaChip {
    std::string_view architecture;
    std::string_view chip;
};

std::optional<NvidiaChip> findNvidiaChip(std::uint32_t deviceId) {
    // Tables are tried in order, so the first table holding an ID names it.
    static const auto chips = [] {
        std::unordered_map<std::uint32_t, NvidiaChip> map;
        for (const NvidiaArchitectureTable& table : nvidiaArchitectureTables()) {
            for (const NvidiaGpuRow& row : table.rows) {
                const std::string_view chip = row.chip.substr(0, row.chip.find(' '));
                map.emplace(row.deviceId, NvidiaChip{table.architecture, chip});
            }
        }
        return map;
    }();
    const auto found = chips.find(deviceId);
    if (found == chips.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace

Json GpuIdentification::toJson() const {
    Json json = Json::object();
    json["Manufacturer"] = manufacturer;
    json["Codename"] = codename;
    json["Device ID"] = deviceId;
    json["Device Type"] = deviceType;
    return json;
}

GpuIdentification GpuIdentifier::identifyGpu(std::string_view identifier) const {
    GpuIdentification result{std::string(kGpuUnknown), std::string(kGpuUnknown),
                             std::string(identifier), std::string(kGpuUnknown)};
    const std::string_view devicePart =
        identifier.size() > 5 ? identifier.substr(5) : std::string_view();

    const bool intel = identifier.starts_with("8086");
    if (intel || identifier.starts_with("1002")) {
        result.manufacturer = intel ? "Intel" : "AMD";
        const GpuPrefixRule* rule =
            firstFittingRule(intel ? intelGpuPrefixRules() : amdGpuPrefixRules(), devicePart);
        if (rule) {
            result.codename = std::string(rule->codename);
            result.deviceType = std::string(kindText(rule->kind));
            // Sandy Bridge and Ivy Bridge share the prefix 01; Ivy Bridge devices have a 5 or 6
            // in the second-to-last place (0152, 0166), Sandy Bridge ones do not (0102, 0126).
            if (intel && rule == &intelGpuPrefixRules().front() && devicePart.size() >= 2) {
                const char decider = devicePart[devicePart.size() - 2];
                if (decider == '5' || decider == '6') {
                    result.codename = "Ivy Bridge";
                }
            }
        }
        return result;
    }
    if (identifier.starts_with("10DE")) {
        result.manufacturer = "NVIDIA";
        // Every Nvidia display adapter the program meets is a discrete card.
        result.deviceType = std::string(kDiscreteGpu);
        const auto chip = findNvidiaChip(hexValue(devicePart));
        const std::string_view architecture = chip ? chip->architecture : kGpuUnknown;
        const std::string_view code = chip ? chip->chip : kGpuUnknown;
        result.codename = std::string(architecture) + " (" + std::string(code) + ")";
    }
    return result;
}

std::optional<GpuDevice> choosePrimaryGpu(const GpuList& gpus, DiagnosticLog& diagnostics) {
    if (gpus.empty()) {
        return std::nullopt;
    }
    for (const auto& [name, gpu] : gpus) {
        if (gpu.deviceType == kDiscreteGpu) {
            return gpu;
        }
    }
    diagnostics.write("未找到独立显卡");
    for (const auto& [name, gpu] : gpus) {
        if (gpu.deviceType == kIntegratedGpu) {
            return gpu;
        }
    }
    diagnostics.write("未找到核心显卡");
    return std::nullopt;
}

} // namespace quelbo
