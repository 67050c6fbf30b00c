#include "probes/windows_probe.h"

namespace quelbo {

CategoryOperations windowsCategoryOperations() {
    CategoryOperations operations;
    // Each probe registers its category here as it is written; a category without an entry is
    // reported by the coordinator as having no probe.
    return operations;
}

} // namespace quelbo
