#pragma once

// Windows only: the decoding behind consoleBytesToUtf8 with the code page given, so that the
// bytes of one code page decode the same on every machine.

#include <string>
#include <string_view>

namespace quelbo::native {

// Turns bytes in a Windows code page (936 is the OEM code page of a Chinese Windows, 65001 is
// UTF-8) into UTF-8. A byte that starts no character of the code page becomes U+FFFD and
// decoding goes on with the byte after it, so the characters around it are kept; with a code
// page Windows does not know, bytes below 0x80 are taken as ASCII and the others become U+FFFD.
// Never fails.
std::string codePageBytesToUtf8(std::string_view bytes, unsigned int codePage);

} // namespace quelbo::native
