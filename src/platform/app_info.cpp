/*
 * Cuts the version at its first "+"; without one, find gives npos and substr keeps everything.
 */
#include "platform/app_info.h"

namespace quelbo {

std::string displayVersion(std::string_view productVersion) {
    return std::string(productVersion.substr(0, productVersion.find('+')));
}

} // namespace quelbo
