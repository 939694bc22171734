#include "services/showcase/renderer/showcase_live_loop.h"

#include <QElapsedTimer>
#include <QEventLoop>

#include <gtest/gtest.h>

namespace vd {
namespace {

class ShowcaseLiveLoopTest : public ::testing::Test {
  protected:
    ShowcaseLiveLoop loop{[this] { ++starts; }, [this] { ++stops; }, [this] { return now; }};
    int starts = 0;
    int stops = 0;
    int64_t now = 1'000'000;

    // Milliseconds until the loop stops testing whether the picture settled.
    qint64 runUntilIdle(int limitMs = 2000) {
        QElapsedTimer clock;
        clock.start();
        QEventLoop events;
        while (loop.settling() && clock.elapsed() < limitMs) events.processEvents(QEventLoop::WaitForMoreEvents);
        return clock.elapsed();
    }
};

TEST_F(ShowcaseLiveLoopTest, GoesIdleAtTheFirstTestAfterSixFrames) {
    loop.renderLive(true);
    EXPECT_TRUE(loop.rendering());
    for (int i = 0; i < 6; ++i) loop.frameDrawn();
    const qint64 waited = runUntilIdle();
    EXPECT_FALSE(loop.rendering());
    EXPECT_GE(waited, 390);
    EXPECT_LT(waited, 490);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
}

TEST_F(ShowcaseLiveLoopTest, FiveFramesKeepItLiveUntilFiveSeconds) {
    loop.renderLive(true);
    for (int i = 0; i < 5; ++i) loop.frameDrawn();
    loop.settleOrWait();
    EXPECT_TRUE(loop.rendering());
    now += 4'999'999;
    loop.settleOrWait();
    EXPECT_TRUE(loop.rendering());
    now += 1;
    loop.settleOrWait();
    EXPECT_FALSE(loop.rendering());
}

TEST_F(ShowcaseLiveLoopTest, AChangeRestartsTheCounts) {
    loop.renderLive(true);
    for (int i = 0; i < 6; ++i) loop.frameDrawn();
    now += 4'000'000;
    loop.renderLive(true);
    loop.frameDrawn();
    loop.settleOrWait();
    now += 2'000'000;
    EXPECT_TRUE(loop.rendering());
    EXPECT_EQ(starts, 1);  // already on: not switched on again
}

TEST_F(ShowcaseLiveLoopTest, PauseStopsAtOnceAndHoldsChangesBack) {
    loop.renderLive(false);
    EXPECT_FALSE(loop.rendering());  // nothing to draw into

    loop.renderLive(true);
    loop.setPaused(true, true);
    EXPECT_FALSE(loop.rendering());
    EXPECT_FALSE(loop.settling());
    loop.renderLive(true);
    EXPECT_FALSE(loop.rendering());
    loop.setPaused(false, true);
    EXPECT_TRUE(loop.rendering());
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(stops, 1);
}

}  // namespace
}  // namespace vd
