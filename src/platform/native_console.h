#pragma once

// Qt-free: implemented with Win32 in win/ and portably in posix/.

#include <string>
#include <string_view>

namespace quelbo::native {

// Turns the bytes a console program printed into UTF-8 text. On Windows the bytes are in the
// console's output code page (the OEM code page when the program has no console, as PowerShell
// run through a pipe prints in it); elsewhere they are taken as UTF-8. Bytes that do not decode
// become U+FFFD; this never fails.
std::string consoleBytesToUtf8(std::string_view bytes);

} // namespace quelbo::native
