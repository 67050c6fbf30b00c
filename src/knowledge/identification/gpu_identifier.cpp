#include "knowledge/identification/gpu_identifier.h"

#include "model/record_keys.h"

#include "model/text.h"

#include <limits>
#include <unordered_map>
#include <vector>

namespace quelbo {

namespace {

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

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The chip code an ID list name starts with: its first word, when that word is capital letters
// followed by a digit ("GA104", "TU116GL", "NV43"); none for a name of another form.
std::optional<std::string_view> chipCodeOfName(std::string_view name) {
    const std::string_view word = name.substr(0, name.find(' '));
    std::size_t letters = 0;
    while (letters < word.size() && word[letters] >= 'A' && word[letters] <= 'Z') {
        ++letters;
    }
    if (letters == 0 || letters == word.size() || !isAsciiDigit(word[letters])) {
        return std::nullopt;
    }
    return word;
}

} // namespace

std::string_view gpuKindText(GpuKind kind) {
    return kind == GpuKind::Integrated ? kIntegratedGpu : kDiscreteGpu;
}

std::optional<GpuKind> gpuKindOfText(std::string_view text) {
    if (text == kIntegratedGpu) {
        return GpuKind::Integrated;
    }
    if (text == kDiscreteGpu) {
        return GpuKind::Discrete;
    }
    return std::nullopt;
}

std::string_view nvidiaArchitectureOfChip(std::string_view chip) {
    std::size_t letters = 0;
    while (letters < chip.size() && chip[letters] >= 'A' && chip[letters] <= 'Z') {
        ++letters;
    }
    const std::string_view family = chip.substr(0, letters);
    const std::string_view rest = chip.substr(letters);
    if (rest.empty() || !isAsciiDigit(rest.front())) {
        return {};
    }
    const char first = rest.front();
    const bool twoDigits = rest.size() >= 2 && isAsciiDigit(rest[1]);
    if (family == "NV") {
        // NV40 to NV4F; the earlier NV chips predate every table.
        return first == '4' && twoDigits ? "Curie" : std::string_view();
    }
    if (family == "G") {
        // G70 to G73 are Curie chips, G80 to G98 Tesla ones.
        if (!twoDigits) {
            return {};
        }
        return first == '7' ? "Curie" : (first == '8' || first == '9') ? "Tesla" : "";
    }
    struct Family {
        std::string_view letters;
        std::string_view architecture;
    };
    static constexpr Family kFamilies[] = {
        {"GT", "Tesla"},  {"GF", "Fermi"},  {"GK", "Kepler"}, {"GM", "Maxwell"},
        {"GP", "Pascal"}, {"GV", "Nvidia"}, {"TU", "Nvidia"}, {"GA", "Nvidia"},
        {"GH", "Nvidia"}, {"AD", "Nvidia"}, {"GB", "Nvidia"},
    };
    for (const Family& known : kFamilies) {
        if (known.letters == family) {
            return known.architecture;
        }
    }
    return {};
}

Json GpuIdentification::toJson() const {
    Json json = Json::object();
    json["Manufacturer"] = manufacturer;
    json["Codename"] = codename;
    json[recordkey::kDeviceId] = deviceId;
    json[recordkey::kDeviceType] = deviceType;
    return json;
}

GpuIdentification GpuIdentifier::identifyGpu(std::string_view identifier,
                                             const IdList* deviceNames) const {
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
            result.deviceType = std::string(gpuKindText(rule->kind));
            // Sandy Bridge and Ivy Bridge share the prefix 01; Ivy Bridge devices have a 5, 6 or
            // 7 in the second-to-last place (0152, 0166, 0176), Sandy Bridge ones do not (0102,
            // 0126).
            if (intel && rule == &intelGpuPrefixRules().front() && devicePart.size() >= 2) {
                const char decider = devicePart[devicePart.size() - 2];
                if (decider == '5' || decider == '6' || decider == '7') {
                    result.codename = "Ivy Bridge";
                }
            }
        }
        return result;
    }
    if (identifier.starts_with("10DE")) {
        result.manufacturer = "NVIDIA";
        // Every Nvidia display adapter the program meets is a discrete card.
        result.deviceType = std::string(gpuKindText(GpuKind::Discrete));
        std::optional<NvidiaChip> chip = findNvidiaChip(hexValue(devicePart));
        if (!chip && deviceNames != nullptr) {
            const auto name = deviceNames->deviceName(identifier.substr(0, 4), devicePart);
            const auto code = name ? chipCodeOfName(*name) : std::nullopt;
            const std::string_view architecture = code ? nvidiaArchitectureOfChip(*code) : "";
            if (!architecture.empty()) {
                chip = NvidiaChip{architecture, *code};
            }
        }
        const std::string_view architecture = chip ? chip->architecture : kGpuUnknown;
        const std::string_view code = chip ? chip->chip : kGpuUnknown;
        result.codename = std::string(architecture) + " (" + std::string(code) + ")";
    }
    return result;
}

namespace {

std::optional<GpuKind> kindOf(const GpuDevice& gpu) {
    return gpu.deviceType ? gpuKindOfText(*gpu.deviceType) : std::nullopt;
}

} // namespace

std::optional<GpuDevice> choosePrimaryGpu(const GpuList& gpus, DiagnosticLog& diagnostics) {
    if (gpus.empty()) {
        return std::nullopt;
    }
    for (const auto& [name, gpu] : gpus) {
        if (kindOf(gpu) == GpuKind::Discrete) {
            return gpu;
        }
    }
    diagnostics.write("未找到独立显卡");
    for (const auto& [name, gpu] : gpus) {
        if (kindOf(gpu) == GpuKind::Integrated) {
            return gpu;
        }
    }
    diagnostics.write("未找到核心显卡");
    return std::nullopt;
}

} // namespace quelbo
