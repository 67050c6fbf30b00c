#include "platform/terminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace quelbo {
namespace {

// Text that goes to a file or a pipe (as when quelbo-report is redirected or read by another
// program) gets no colour sequences, and the stream stays usable.
TEST(EnableTerminalColoursWin, NeverForAFileAPipeOrNoStream) {
    EXPECT_FALSE(enableTerminalColours(nullptr));

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(enableTerminalColours(file));
    EXPECT_GE(std::fputs("plain", file), 0);
    std::fclose(file);

    int ends[2] = {-1, -1};
    ASSERT_EQ(_pipe(ends, 256, _O_BINARY), 0);
    std::FILE* pipe = _fdopen(ends[1], "wb");
    ASSERT_NE(pipe, nullptr);
    EXPECT_FALSE(enableTerminalColours(pipe));
    EXPECT_GE(std::fputs("plain", pipe), 0);
    std::fclose(pipe);
    _close(ends[0]);
}

} // namespace
} // namespace quelbo
