// Graphics adapters macOS cannot drive, by device identifier. The names only document the rows.

#include "knowledge/judgement/compat_rules.h"

namespace quelbo {
namespace {

// Intel: the Atom-class Celeron and Pentium graphics, the oldest HD generations, and the Xe
// graphics of 11th generation and later, for which macOS has no framebuffer.
constexpr GpuTableRow kUnsupportedIntelGpus[] = {
    {"8086-0F31", "Intel Celeron N4000 Graphics"},
    {"8086-0F34", "Intel Celeron N4100 Graphics"},
    {"8086-3185", "Intel Celeron N3350 Graphics"},
    {"8086-3186", "Intel Celeron N3450 Graphics"},
    {"8086-3187", "Intel Celeron N3450 Graphics (Apollo Lake)"},
    {"8086-3188", "Intel Celeron J4005 Graphics"},
    {"8086-0F33", "Intel Pentium N5000 Graphics"},
    {"8086-3189", "Intel Pentium N4200 Graphics"},
    {"8086-318A", "Intel Pentium N3700 Graphics"},
    {"8086-318B", "Intel Pentium N3710 Graphics"},
    {"8086-318C", "Intel Pentium J5005 Graphics"},
    // The desktop HD 2000 and HD 2500 (the GT1 parts of Sandy and Ivy Bridge), which macOS
    // uses only with an empty framebuffer for QuickSync. (0A16 and 0A1A, which stood here, are
    // Haswell-ULT graphics such as the HD 4400, which macOS drives.)
    {"8086-0102", "Intel HD Graphics 2000 (2nd Gen)"},
    {"8086-0152", "Intel HD Graphics 2500 (3rd Gen)"},
    {"8086-9A49", "Iris Xe Graphics (11th Gen)"},
    {"8086-9A41", "Iris Xe Graphics (11th Gen)"},
    {"8086-9A40", "Iris Xe Graphics (11th Gen)"},
    {"8086-4680", "UHD Graphics 770 (12th Gen)"},
    {"8086-4A80", "UHD Graphics 770 (12th Gen)"},
    {"8086-9A78", "Iris Xe Graphics (12th Gen)"},
    {"8086-4682", "UHD Graphics 770 (13th Gen)"},
    {"8086-4B80", "UHD Graphics 770 (13th Gen)"},
    {"8086-9A80", "Iris Xe Graphics (13th Gen)"},
    {"8086-4E00", "UHD Graphics (14th Gen)"},
    {"8086-4E80", "UHD Graphics (14th Gen)"},
};

// NVIDIA: Turing and every later architecture; macOS never shipped drivers for them.
constexpr GpuTableRow kUnsupportedNvidiaGpus[] = {
    {"10DE-1F0A", "TU106 [GeForce GTX 1650]"},
    {"10DE-2187", "TU116 [GeForce GTX 1650 Super]"},
    {"10DE-2184", "TU116 [GeForce GTX 1660]"},
    {"10DE-21C4", "TU116 [GeForce GTX 1660 Super]"},
    {"10DE-2182", "TU116 [GeForce GTX 1660 Ti]"},
    {"10DE-2191", "TU116 [GeForce GTX 1660 Ti With Max-Q]"},
    {"10DE-1F08", "TU106 [GeForce RTX 2060]"},
    {"10DE-1F06", "TU106 [GeForce RTX 2060 Super]"},
    {"10DE-1F07", "TU104 [GeForce RTX 2070]"},
    {"10DE-1E84", "TU104 [GeForce RTX 2070 Super]"},
    {"10DE-1E85", "TU104 [GeForce RTX 2070 Ti]"},
    {"10DE-1E82", "TU102 [GeForce RTX 2080]"},
    {"10DE-1E04", "TU102 [GeForce RTX 2080 Ti]"},
    {"10DE-1E93", "TU104 [GeForce RTX 2080 Super]"},
    {"10DE-2582", "GA107 [GeForce RTX 3050]"},
    {"10DE-2523", "GA106 [GeForce RTX 3050 Ti]"},
    {"10DE-2504", "GA106 [GeForce RTX 3060]"},
    {"10DE-2489", "GA104 [GeForce RTX 3060 Ti]"},
    {"10DE-2488", "GA104 [GeForce RTX 3070]"},
    {"10DE-2482", "GA104 [GeForce RTX 3070 Ti]"},
    {"10DE-2206", "GA102 [GeForce RTX 3080]"},
    {"10DE-2208", "GA102 [GeForce RTX 3080 Ti]"},
    {"10DE-2204", "GA102 [GeForce RTX 3090]"},
    {"10DE-2203", "GA102 [GeForce RTX 3090 Ti]"},
    {"10DE-28E1", "AD107 [GeForce RTX 4050]"},
    {"10DE-2882", "AD107 [GeForce RTX 4060]"},
    {"10DE-2786", "AD104 [GeForce RTX 4070]"},
    {"10DE-2782", "AD104 [GeForce RTX 4070 Ti]"},
    {"10DE-2704", "AD103 [GeForce RTX 4080]"},
    {"10DE-2702", "AD103 [GeForce RTX 4080 Super]"},
    {"10DE-2703", "AD102 [GeForce RTX 4080 Ti]"},
    {"10DE-2684", "AD102 [GeForce RTX 4090]"},
    {"10DE-2C01", "GB202 [GeForce RTX 5070]"},
    {"10DE-2C05", "GB202 [GeForce RTX 5070 Ti]"},
    {"10DE-2C02", "GB202 [GeForce RTX 5080]"},
    {"10DE-2B85", "GB202 [GeForce RTX 5090]"},
    {"10DE-2B87", "GB202 [GeForce RTX 5090 D]"},
};

// AMD: the few Radeon chips that the macOS drivers of their generation do not cover.
constexpr GpuTableRow kUnsupportedAmdGpus[] = {
    {"1002-7320", "Radeon RX 6500 XT (RDNA 2)"},
    {"1002-7330", "Radeon RX 6500 XT (RDNA 2)"},
    {"1002-1681", "Radeon(TM) 680M (Rembrandt)"},
    {"1002-7480", "Radeon RX 7600M XT (Navi 33)"},
};

} // namespace

std::span<const GpuTableRow> unsupportedIntelGpus() {
    return kUnsupportedIntelGpus;
}
std::span<const GpuTableRow> unsupportedNvidiaGpus() {
    return kUnsupportedNvidiaGpus;
}
std::span<const GpuTableRow> unsupportedAmdGpus() {
    return kUnsupportedAmdGpus;
}

} // namespace quelbo
