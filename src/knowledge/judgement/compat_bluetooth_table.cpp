// USB vendor IDs of Bluetooth chip makers. Rows with the same label form one list; the lists
// are tried in row order.

#include "knowledge/judgement/compat_rules.h"

namespace quelbo {
namespace {

constexpr BluetoothVendorRow kBluetoothVendorIds[] = {
    {"0A5C", "博通(Broadcom)"},
    // Apple's own Bluetooth modules carry Broadcom chips.
    {"05AC", "博通(Broadcom)"},
    {"8087", "英特尔(Intel)"},
    {"0BDA", "瑞昱(Realtek)"},
    {"0DF6", "瑞昱(Realtek)"},
    {"04CA", "瑞昱(Realtek)"},
    // These two IDs, and not MediaTek's own 0E8D, are the ones labelled MediaTek.
    {"10DE", "联发科(Mediatek)"},
    {"1912", "联发科(Mediatek)"},
};

} // namespace

std::span<const BluetoothVendorRow> bluetoothVendorIds() {
    return kBluetoothVendorIds;
}

} // namespace quelbo
