#include "platform/clock.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quelbo {
namespace {

using namespace std::chrono_literals;

TEST(SystemClock, ATimerNeverEndsBeforeItsDuration) {
    SystemClock clock;
    const auto started = clock.now();
    test::waitFor(clock.sleepFor(20ms));
    // Only the lower bound holds on a busy machine; how much later it ends is not measured.
    EXPECT_GE(clock.now() - started, 20ms);
}

TEST(SystemClock, AZeroTimerEndsOnALaterTurnOfTheEventLoop) {
    SystemClock clock;
    bool ended = false;
    auto sleep = [&]() -> QCoro::Task<void> {
        co_await clock.sleepFor(0ms);
        ended = true;
    };
    auto running = sleep();
    EXPECT_FALSE(ended);
    test::waitFor(std::move(running));
    EXPECT_TRUE(ended);
}

} // namespace
} // namespace quelbo
