#include "platform/terminal.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace quelbo {

bool enableTerminalColours(std::FILE* stream) {
    if (stream == nullptr || isatty(fileno(stream)) == 0) {
        return false;
    }
    // A terminal that declares itself unable to show anything but plain text.
    const char* terminal = std::getenv("TERM");
    return terminal == nullptr || std::strcmp(terminal, "dumb") != 0;
}

} // namespace quelbo
