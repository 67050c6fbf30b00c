#include "knowledge/identification/cpu_identification.h"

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

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The signature with its stepping as a whole number: "... Stepping 1" is not found in a caption
// with Stepping 12 (a registry identifier may go on after the stepping: ", GenuineIntel").
bool containsSignature(std::string_view caption, std::string_view signature) {
    std::size_t found = caption.find(signature);
    while (found != std::string_view::npos) {
        const std::size_t end = found + signature.size();
        if (end == caption.size() || !isDigit(caption[end])) {
            return true;
        }
        found = caption.find(signature, found + 1);
    }
    return false;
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
    // Markers describe the model, not the clock that follows "@".
    const std::string_view nameBeforeClock = name.substr(0, name.find('@'));
    for (const CpuCodenameRow& row : cpuCodenameTable()) {
        if (!containsSignature(caption, row.signature)) {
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
