#pragma once

// Qt-free: the personalisation setting in the registry on Windows (win/), the GTK settings
// elsewhere (posix/).

#include <optional>

namespace quelbo {

// Whether the user asked the desktop for dark application windows; none when the platform
// has no such setting or it cannot be read.
std::optional<bool> systemPrefersDark();

} // namespace quelbo
