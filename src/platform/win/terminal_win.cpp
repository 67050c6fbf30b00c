/*
 * Turns on virtual terminal processing for the console behind a stream, answering true only when
 * it was already on or the console accepts it.
 */
#include "platform/terminal.h"

#include <io.h>
#include <windows.h>

namespace quelbo {

bool enableTerminalColours(std::FILE* stream) {
    if (stream == nullptr) {
        return false;
    }
    const int descriptor = _fileno(stream);
    if (descriptor < 0 || _isatty(descriptor) == 0) {
        return false;
    }
    HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || GetConsoleMode(console, &mode) == 0) {
        return false;
    }
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) {
        return true;
    }
    // Adds the flag to the mode just read, so the console's other settings stay.
    return SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

} // namespace quelbo
