#pragma once

#include <cstdio>

namespace quelbo {

// Whether text written to the stream reaches a terminal that shows ANSI colour sequences. On
// Windows this switches the console to processing them, which consoles of Windows 10 and later
// can; a stream that is redirected to a file or a pipe never gets colours.
bool enableTerminalColours(std::FILE* stream);

} // namespace quelbo
