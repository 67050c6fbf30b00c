#include "knowledge/cpu_identification.h"

#include <array>

namespace quelbo {

namespace {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool isWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The name without the standalone word "CPU" ("i5-4200Y CPU @ 1.60GHz" -> "i5-4200Y  @ 1.60GHz").
// Single-letter markers stand for the model number's suffix (4200U, 4210Y, 155H); in the word
// "CPU", which almost every Intel name carries, the "U" would otherwise match every part.
std::string withoutWordCpu(std::string_view name) {
    constexpr std::string_view kWord = "CPU";
    std::string result;
    result.reserve(name.size());
    std::size_t position = 0;
    while (position < name.size()) {
        const std::size_t found = name.find(kWord, position);
        if (found == std::string_view::npos) {
            break;
        }
        const std::size_t end = found + kWord.size();
        const bool standalone = (found == 0 || !isWordCharacter(name[found - 1])) &&
                                (end == name.size() || !isWordCharacter(name[end]));
        result.append(name.substr(position, (standalone ? found : end) - position));
        position = end;
    }
    result.append(name.substr(position));
    return result;
}

bool markerFits(std::string_view nameBeforeClock, std::string_view marker) {
    if (marker.size() == 1) {
        return contains(withoutWordCpu(nameBeforeClock), marker);
    }
    return contains(nameBeforeClock, marker);
}

constexpr std::array<SimdFeatureRow, 7> kSimdFeatureTable{{
    {"SSE3", 0x1, 0, 2, 0},
    {"SSSE3", 0x1, 0, 2, 9},
    {"SSE4.1", 0x1, 0, 2, 19},
    {"SSE4.2", 0x1, 0, 2, 20},
    {"SSE4a", 0x80000001, 0, 2, 6},
    {"AVX", 0x1, 0, 2, 28},
    {"AVX2", 0x7, 0, 1, 5},
}};

} // namespace

std::string identifyCpuCodename(std::string_view name, std::string_view caption) {
    // The Kaby Lake refresh (i5-8350U, i7-8550U, ...) reports the same signature as the
    // Coffee Lake U parts (i5-8259U, i5-8257U) that the table names by it. Refresh model numbers
    // end in 0U or 7U; "82" keeps the i5-8257U out.
    if (contains(caption, "Family 6 Model 142 Stepping 10") &&
        (contains(name, "0U") || contains(name, "7U")) && !contains(name, "82")) {
        return "Kaby Lake-R";
    }
    // Markers describe the model, not the clock that follows "@".
    const std::string_view nameBeforeClock = name.substr(0, name.find('@'));
    for (const CpuCodenameRow& row : cpuCodenameTable()) {
        if (!contains(caption, row.signature)) {
            continue;
        }
        if (row.marker.empty() || markerFits(nameBeforeClock, row.marker)) {
            return std::string(row.codename);
        }
    }
    return "Unknown";
}

std::span<const SimdFeatureRow> simdFeatureTable() {
    return kSimdFeatureTable;
}

std::string detectSimdFeatures(const CpuidSource& cpuid) {
    std::string features;
    for (const SimdFeatureRow& row : kSimdFeatureTable) {
        const CpuidRegisters registers = cpuid.cpuid(row.leaf, row.subleaf);
        const std::uint32_t value = registers[static_cast<std::size_t>(row.registerIndex)];
        if (((value >> row.bit) & 1U) == 0) {
            continue;
        }
        if (!features.empty()) {
            features.append(", ");
        }
        features.append(row.name);
    }
    return features.empty() ? std::string("Unknown") : features;
}

} // namespace quelbo
