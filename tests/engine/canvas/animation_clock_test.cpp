// The animation clock: one timer, always for the earliest moment asked, and one notice.
#include "engine/canvas/animation_clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace vd {
namespace {

// No test advances nowMs, so due moments can be checked exactly, while waitForNotice waits in real
// time.
struct ClockFixture : ::testing::Test {
    std::int64_t nowMs = 10'000;
    AnimationClock clock{[this] { return nowMs; }};
    int notices = 0;
    Subscription heard = clock.addListener([this] { ++notices; });

    void waitForNotice() {
        // Each pass waits at most 50 ms, so the 20 s cap is checked even when no event arrives. A
        // notice already counted ends the wait at once.
        QDeadlineTimer cap(20'000);
        while (notices == 0 && !cap.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
};

TEST_F(ClockFixture, KeepsTheEarliestRequestAndNotifiesOnce) {
    clock.scheduleRepaintIn(50);
    clock.scheduleRepaintIn(20);
    EXPECT_EQ(clock.due(), 10'020);
    clock.scheduleRepaintIn(50);  // later than the pending one: dropped
    EXPECT_EQ(clock.due(), 10'020);
    waitForNotice();
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(clock.due());
}

TEST_F(ClockFixture, ZeroOrNegativeDelaysFireAfterOneMillisecond) {
    for (const std::int64_t ms : {0, -5}) {
        // The count must go back to zero, or waitForNotice would return before the second delay,
        // -5, has fired.
        notices = 0;
        clock.scheduleRepaintIn(ms);
        EXPECT_EQ(clock.due(), nowMs + 1) << ms;
        waitForNotice();
        EXPECT_EQ(notices, 1) << ms;
    }
}

}  // namespace
}  // namespace vd
