#pragma once

// Qt-free: the product version is read from the executable's version resource on Windows
// (win/) and taken from the build elsewhere (posix/).

#include <string>
#include <string_view>

namespace quelbo {

// The product version the build gave the running program, build number included
// ("2.1.0+7"). Throws std::runtime_error when it cannot be read.
std::string productVersion();

// The version shown to the user: the product version up to its first "+" (what follows is a
// build number).
std::string displayVersion(std::string_view productVersion);

} // namespace quelbo
