#include "platform/display_modes.h"

namespace quelbo {

// Without the Win32 display API no monitor is named, so the monitor probe keeps the modes
// PowerShell (here the stand-in answering from a recorded machine) gave it.
std::vector<DisplayOutput> queryDisplayOutputs() {
    return {};
}

} // namespace quelbo
