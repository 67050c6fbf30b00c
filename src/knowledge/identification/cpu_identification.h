#pragma once

#include "platform/cpuid.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quelbo {

// One codename rule: the processor's Win32_Processor caption must contain the signature
// ("Family 6 Model 158 Stepping 10") as whole numbers and, when the marker is not empty, its
// name before the clock ("@") must contain the marker. A one-letter marker stands for the
// model number's suffix (H, U, Y) and is not looked for in the word "CPU".
struct CpuCodenameRow {
    std::string_view codename;
    std::string_view signature;
    std::string_view marker;
};

// The codename rules in the order they are tried; the first that fits wins.
std::span<const CpuCodenameRow> cpuCodenameTable();

// The marketing generation of a processor from its Win32_Processor Name and Caption (either
// may be empty): the codename of the first fitting table row, "Unknown" when none fits.
// All comparisons are case-sensitive.
std::string identifyCpuCodename(std::string_view name, std::string_view caption);

// One SIMD extension and the CPUID bit that reports it. The register counts EAX = 0, EBX = 1,
// ECX = 2, EDX = 3; bit 0 is the least significant.
struct SimdFeatureRow {
    std::string_view name;
    std::uint32_t leaf;
    std::uint32_t subleaf;
    int registerIndex;
    int bit;
};

// The seven extensions in the order they are listed.
std::span<const SimdFeatureRow> simdFeatureTable();

// The extensions whose CPUID bit is set, joined by ", " in table order, or "Unknown" when none
// is. Only the CPUID bits count: neither the highest supported leaf nor whether the operating
// system saves the AVX register state is consulted. Errors of the CPUID source propagate.
std::string detectSimdFeatures(const CpuidSource& cpuid);

} // namespace quelbo
