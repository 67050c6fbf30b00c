#include "platform/app_info.h"

#ifndef QUELBO_PRODUCT_VERSION
#error "QUELBO_PRODUCT_VERSION must be defined by the build"
#endif

namespace quelbo {

// Without a version resource the build's product version is compiled in.
std::string productVersion() {
    return QUELBO_PRODUCT_VERSION;
}

} // namespace quelbo
