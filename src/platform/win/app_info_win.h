#pragma once

// Windows only: the version resource reading behind productVersion, for any file.

#include <string>

namespace quelbo {

// The product version in the version resource of the executable or library at this path: the
// ProductVersion text of the first translation the resource lists, or else the first three
// numbers of the fixed product version ("2.1.0"). Throws std::runtime_error when the file has
// no version resource or the resource holds neither.
std::string productVersionOfFile(const std::wstring& path);

} // namespace quelbo
