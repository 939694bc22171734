/*
 * Checks with plain numbers where playback starts and which playhead time a tick gives, including
 * looping, stopping at the end and an empty timeline.
 */
#include "state/showcase/workspace/showcase_playback_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace vd {
namespace {

TEST(ShowcasePlaybackClockTest, StartsAtThePlayheadUnlessAtTheEnd) {
    EXPECT_EQ(showcasePlaybackStart(2500, 6000), 2500);
    EXPECT_EQ(showcasePlaybackStart(6000, 6000), 0);
    EXPECT_EQ(showcasePlaybackStart(7000, 6000), 0);
}

TEST(ShowcasePlaybackClockTest, TicksWrapByTheRemainderOrHoldTheEndAndPause) {
    struct Case {
        int64_t start, elapsedUs, duration;
        bool loop;
        ShowcasePlaybackTick expected;
    };
    // In the wrapping case 5000 + 14500 is 19500, and the remainder by 6000 is 1500. A duration of
    // 0 gives 0 and keeps playing, so the remainder must not be taken there.
    for (const Case& c : std::vector<Case>{
             {1000, 999999, 6000, false, {1999, false}},  // microseconds truncate
             {5000, 1000000, 6000, false, {6000, true}},
             {5000, 1000000, 6000, true, {0, false}},
             {5000, 14500000, 6000, true, {1500, false}},  // wraps more than once from the same start
             {0, 5000, 0, true, {0, false}},
         }) {
        SCOPED_TRACE(c.start + c.elapsedUs);
        EXPECT_EQ(showcasePlaybackTick(c.start, c.elapsedUs, c.duration, c.loop), c.expected);
    }
}

}  // namespace
}  // namespace vd
