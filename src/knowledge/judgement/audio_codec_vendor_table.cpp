// HD-Audio codec makers by vendor ID.

#include "knowledge/judgement/audio_rules.h"

namespace quelbo {
namespace {

constexpr CodecVendorRow kCodecVendors[] = {
    {"10EC", "Realtek"},      {"14F1", "Conexant"}, {"11D4", "AnalogDevices"}, {"111D", "IDT"},
    {"1106", "VIA"},          {"8384", "SigmaTel"}, {"1013", "CirrusLogic"},   {"1102", "Creative"},
    {"1002", "ATI"},          {"10DE", "Nvidia"},   {"8086", "Intel"},         {"3302", "TTGK"},
    {"345F", "MacroSilicon"},
};

} // namespace

std::span<const CodecVendorRow> codecVendors() {
    return kCodecVendors;
}

} // namespace quelbo
