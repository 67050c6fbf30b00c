/*
 * Runs real child processes through QtProcessRunner and checks the exit code, both output streams
 * and the timeout flag, or the exception when a program can't start. run() is asynchronous, and
 * test::waitFor turns it into a plain result or lets its exception through. The last test stands
 * apart and checks how console bytes become UTF-8.
 */
#include "platform/native_console.h"
#include "platform/process_runner.h"
#include "support/wait.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <chrono>

namespace quelbo {
namespace {

using namespace std::chrono_literals;

TEST(QtProcessRunner, CollectsExitCodeAndBothStreamsSeparately) {
#ifdef _WIN32
    GTEST_SKIP()
        << "runs the POSIX sh; on Windows the runner is proven by quelbo-report.exe "
           "running the Windows stand-in powershell.exe (tests/windows/compare_reports.sh)";
#endif
    QtProcessRunner runner;
    const auto result =
        test::waitFor(runner.run("sh", {"-c", "printf 'out\\n'; printf 'err' >&2; exit 4"}, 10s));
    EXPECT_EQ(result.exitCode, 4);
    // Both texts must come back byte for byte: the line break after "out" is kept, and none is
    // added after "err".
    EXPECT_EQ(result.standardOutput, "out\n");
    EXPECT_EQ(result.standardError, "err");
    EXPECT_FALSE(result.timedOut);
}

TEST(QtProcessRunner, LargeOutputOnBothStreamsDoesNotStall) {
#ifdef _WIN32
    GTEST_SKIP()
        << "runs the POSIX sh; on Windows the runner is proven by quelbo-report.exe "
           "running the Windows stand-in powershell.exe (tests/windows/compare_reports.sh)";
#endif
    QtProcessRunner runner;
    // A Linux pipe usually holds 64 KiB, so with 300000 bytes on each stream sh can finish only if
    // both pipes are emptied while it runs. All of standard output is written before standard
    // error begins, so a reader waiting for the end of standard error first would block the child.
    const auto result = test::waitFor(runner.run(
        "sh",
        {"-c", "head -c 300000 /dev/zero | tr '\\0' a; head -c 300000 /dev/zero | tr '\\0' b >&2"},
        20s));
    EXPECT_EQ(result.standardOutput.size(), 300000u);
    EXPECT_EQ(result.standardError.size(), 300000u);
}

TEST(QtProcessRunner, AMissingProgramFailsToStartWithoutWaitingForTheTimeLimit) {
    QtProcessRunner runner;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(test::waitFor(runner.run("quelbo-no-such-program", {}, 120s)), ProcessStartError);
    // A runner that missed the failed start would come back only at its limit of 120 s; half of
    // that tells the two cases apart even on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 60s);
}

TEST(QtProcessRunner, ARunPastItsTimeLimitIsKilledAndReportedAsFailed) {
#ifdef _WIN32
    GTEST_SKIP()
        << "runs the POSIX sh; on Windows the runner is proven by quelbo-report.exe "
           "running the Windows stand-in powershell.exe (tests/windows/compare_reports.sh)";
#endif
    QtProcessRunner runner;
    const auto started = std::chrono::steady_clock::now();
    // The shell sleeps for 30 s, so a return within 10 s can only come from the 300 ms limit.
    const auto result = test::waitFor(runner.run("sh", {"-c", "echo partial; sleep 30"}, 300ms));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_TRUE(result.timedOut);
    // A caller that looks at the exit code alone must see a failure too.
    EXPECT_NE(result.exitCode, 0);
}

TEST(ConsoleText, InvalidBytesBecomeReplacementCharacters) {
#ifdef _WIN32
    GTEST_SKIP() << "UTF-8 console output is the POSIX case; the Windows code pages have their own "
                    "tests in tests/windows/native_console_win_test.cpp";
#endif
    struct Case {
        std::string in;
        std::string out;
    };
    // The number of replacement characters (EF BF BD) matters: C0 AF gives two, ED A0 80 three and
    // the cut E4 B8 two, one for each byte. The literal with \xFF is split because the b after it
    // is a hex digit and would be read as part of the escape.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xE4\xB8\x93\xE4\xB8\x9A\xE7\x89\x88", "专业版"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // surrogate
        {"end\xE4\xB8", "end\xEF\xBF\xBD\xEF\xBF\xBD"},           // cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(native::consoleBytesToUtf8(c.in), c.out);
    }
}

} // namespace
} // namespace quelbo
