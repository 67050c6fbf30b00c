// SMBIOS memory type names, indexed by the type code of a memory module.

#include "knowledge/judgement/compat_rules.h"

namespace quelbo {
namespace {

// Codes 0 to 30 in order, one "|" between names.
constexpr std::string_view kMemoryTypeNames =
    "Unknown|Other|DRAM|Synchronous DRAM|Cache DRAM|EDO|EDRAM|VRAM|SRAM|RAM|ROM|FLASH|EEPROM|"
    "FEPROM|EPROM|CDRAM|3DRAM|SDRAM|SGRAM|RDRAM|DDR|DDR2|DDR2 FB-DIMM|Reserved|DDR3|FBD2|DDR4|"
    "LPDDR|LPDDR2|LPDDR3|LPDDR4";

std::vector<std::string_view> splitNames(std::string_view text) {
    std::vector<std::string_view> names;
    while (true) {
        const auto bar = text.find('|');
        names.push_back(text.substr(0, bar));
        if (bar == std::string_view::npos) {
            return names;
        }
        text.remove_prefix(bar + 1);
    }
}

} // namespace

const std::vector<std::string_view>& memoryTypeNames() {
    static const std::vector<std::string_view> names = splitNames(kMemoryTypeNames);
    return names;
}

} // namespace quelbo
