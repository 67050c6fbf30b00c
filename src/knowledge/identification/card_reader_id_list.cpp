#include "knowledge/identification/device_id_lists.h"

namespace quelbo {

namespace {
// Realtek card readers, USB (0BDA) and PCI Express (10EC).
// clang-format off
constexpr std::string_view kCardReaderIds[] = {
    "0BDA-0129",
    "0BDA-0139",
    "0BDA-0140",
    "10EC-5209",
    "10EC-5227",
    "10EC-5229",
    "10EC-522A",
    "10EC-5249",
    "10EC-524A",
    "10EC-525A",
    "10EC-5260",
    "10EC-5286",
    "10EC-5287",
    "10EC-5289",
};
// clang-format on
} // namespace

std::span<const std::string_view> cardReaderIdList() {
    return kCardReaderIds;
}

} // namespace quelbo
