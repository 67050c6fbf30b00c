#pragma once

#include "backends/detection_context.h"
#include "backends/linux/kernel_files.h"
#include "platform/cpuid.h"

#include <memory>

namespace quelbo {

// The category operations of the Linux back end: every category answered from the kernel's
// files below `files`, with processor features read through `cpuid`. The operations share the
// files; `cpuid` must outlive them. The context of each detection supplies what every back end
// shares: the overview flag, the chipset, GPU identification and the ID lists.
CategoryOperations linuxCategoryOperations(std::shared_ptr<const KernelFiles> files,
                                           const CpuidSource& cpuid);

} // namespace quelbo
