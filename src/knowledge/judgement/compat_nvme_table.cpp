// NVMe drives that macOS cannot use (controllers that panic the kernel or are never
// recognised), each a brand word, a blank and the model word matched in the disk's friendly
// name. The model words are matched literally: "HFM_P31" holds an underscore, not a wildcard.

#include "knowledge/judgement/compat_rules.h"

namespace quelbo {
namespace {

constexpr std::string_view kUnsupportedNvmeModels[] = {
    "SAMSUNG MZVLB256HAHQ",
    "SAMSUNG MZVLB512HAJQ",
    "SAMSUNG MZVLB512HBJQ",
    // Samsung PM981 capacities are written with the digit zero ("1T0" = 1 TB), as the drives
    // report themselves.
    "SAMSUNG MZVLB1T0HALR",
    "SAMSUNG MZVLB2T0HMLB",
    "SAMSUNG MZALQ512HALU",
    "Intel SSDSC2BB128G4",
    "Intel SSDSC2BB240G4",
    "Intel SSDSC2BB480G4",
    "Intel 600p Series",
    "Micron MTF128M8SSD1",
    "Micron MTF256M8SSD1",
    "Micron MTF512M8SSD1",
    "SKHynix HFMBC711",
    "SKHynix HFSBC711",
    "SKHynix HFMPC711",
    "SKHynix HFSPC711",
    "SKHynix HFMPC601",
    "SKHynix HFSPC601",
    "SKHynix HFM_P31",
    "SKHynix HFS_P31",
    "SKSKHynix HFS512GDE9X084N",
};

} // namespace

std::span<const std::string_view> unsupportedNvmeModels() {
    return kUnsupportedNvmeModels;
}

} // namespace quelbo
