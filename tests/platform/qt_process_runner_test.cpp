/*
 * Runs real child processes through QtProcessRunner, both as single runs with a time limit and as
 * a kept session that takes several requests, and checks how the console's bytes become UTF-8. The
 * runner's calls are awaitable, and test::waitFor blocks until each has its result. Tests that
 * need sh skip themselves on Windows, while the missing-program test runs there too. A nonzero
 * exit or a timeout comes back as a result; a program that cannot start raises ProcessStartError.
 */
#include "platform/native_console.h"
#include "platform/process_runner.h"
#include "support/wait.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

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
    // Exit code 4 must arrive as plain data in the result, not as an exception.
    const auto result =
        test::waitFor(runner.run("sh", {"-c", "printf 'out\\n'; printf 'err' >&2; exit 4"}, 10s));
    EXPECT_EQ(result.exitCode, 4);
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
    // 300000 bytes are more than a pipe usually holds (64 KiB on Linux). The child fills standard
    // output before it touches standard error, so a runner that did not drain both while the child
    // runs would leave it blocked until the limit.
    const auto result = test::waitFor(runner.run(
        "sh",
        {"-c", "head -c 300000 /dev/zero | tr '\\0' a; head -c 300000 /dev/zero | tr '\\0' b >&2"},
        20s));
    EXPECT_EQ(result.standardOutput.size(), 300000u);
    EXPECT_EQ(result.standardError.size(), 300000u);
}

// A kept process answers request after request until its input ends; an answer not complete
// within the limit kills it, and so does a process that ends on its own: every exchange after
// that says it ended.
TEST(QtProcessRunner, ASessionAnswersInTurnUntilItEndsOrOutlivesItsLimit) {
#ifdef _WIN32
    GTEST_SKIP()
        << "runs the POSIX sh; on Windows the session is proven by quelbo-report.exe "
           "running the Windows stand-in powershell.exe (tests/windows/compare_reports.sh)";
#endif
    QtProcessRunner runner;
    // For each input line the script prints "got", a line on standard error, the line with the
    // mark END, and one more line after it. "hang" delays the answer by 30 seconds, and "quit"
    // exits with code 3 before printing anything.
    const QString loop =
        QStringLiteral("while read -r line; do case $line in hang) sleep 30;; quit) exit 3;; esac; "
                       "printf 'got %s\\n' \"$line\"; printf 'e-%s END\\n' \"$line\" >&2; "
                       "printf 'END %s\\nafter\\n' \"$line\"; done");
    std::unique_ptr<ProcessSession> session =
        test::waitFor(runner.startSession("sh", {"-c", loop}));
    // The answer runs to the end of the line that holds the mark, so it includes "END a" and its
    // newline, not just "END".
    const SessionReply first = test::waitFor(session->exchange("a\n", "END", 10s));
    EXPECT_FALSE(first.ended);
    EXPECT_EQ(first.standardOutput, "got a\nEND a\n");
    EXPECT_EQ(first.standardError, "e-a END\n");
    // What followed the mark's line opens the next answer.
    const SessionReply second = test::waitFor(session->exchange("b\n", "END", 10s));
    EXPECT_EQ(second.standardOutput, "after\ngot b\nEND b\n");
    const auto started = std::chrono::steady_clock::now();
    const SessionReply hung = test::waitFor(session->exchange("hang\n", "END", 300ms));
    // The bound lies far above the 300 ms limit, to allow for a busy machine, and well below the
    // 30 second sleep, so passing shows that the sleep was not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_TRUE(hung.timedOut);
    EXPECT_TRUE(hung.ended);
    EXPECT_NE(hung.exitCode, 0);
    // A living shell would have answered "c", so this shows that the session stays ended and is
    // not started again.
    EXPECT_TRUE(test::waitFor(session->exchange("c\n", "END", 10s)).ended);

    // The first process was killed, so the test of a voluntary exit needs a new one. Here the
    // exchange must return because the process ended, with its own exit code and timedOut still
    // false.
    session = test::waitFor(runner.startSession("sh", {"-c", loop}));
    const SessionReply quit = test::waitFor(session->exchange("quit\n", "END", 10s));
    EXPECT_TRUE(quit.ended);
    EXPECT_FALSE(quit.timedOut);
    EXPECT_EQ(quit.exitCode, 3);
    EXPECT_THROW(test::waitFor(runner.startSession("quelbo-no-such-program", {})),
                 ProcessStartError);
}

TEST(QtProcessRunner, AMissingProgramFailsToStartWithoutWaitingForTheTimeLimit) {
    QtProcessRunner runner;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(test::waitFor(runner.run("quelbo-no-such-program", {}, 120s)), ProcessStartError);
    // Half of the 120 second limit is enough to tell an immediate failure from one that waited the
    // limit out.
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
    const auto result = test::waitFor(runner.run("sh", {"-c", "echo partial; sleep 30"}, 300ms));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_TRUE(result.timedOut);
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
    // EF BF BD is the UTF-8 form of U+FFFD. In these cases each invalid byte gets its own
    // replacement: the three-byte surrogate becomes three of them, and the two bytes left of a cut
    // character become two. The literal with FF is split because the "b" after it would otherwise
    // be read as another hex digit.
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
