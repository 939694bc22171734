// Lane geometry: pixels and times at a zoom, the ruler step, snapping, segments and timecodes.
#include "services/showcase/timeline/showcase_timeline_geometry.h"

#include "services/showcase/timeline/showcase_fold_key.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// The lane has 12 px of margin at each end and 120 px per second at zoom 1: 6 * 120 + 24 = 744.
// Pixels outside the lane map to its first or last time, so the round trip is tested only from 12
// to 732.
TEST(ShowcaseTimelineGeometry, MapsTimesAndPixels) {
    const auto g = ShowcaseTimelineGeometry::atZoom(6000, 1);
    EXPECT_DOUBLE_EQ(g.width(), 744.0);
    EXPECT_EQ(g.msAt(0), 0.0);
    EXPECT_EQ(g.msAt(5000), 6000.0);
    for (const double x : {12.0, 100.5, 731.9}) EXPECT_NEAR(g.xOf(g.msAt(x)), x, 1e-9);
    // The ruler step grows as the zoom shrinks: 500 ms at 120 px/s and 2000 ms at 30 px/s are both
    // 60 px, and 100 ms at 960 px/s is 96 px. Very small zooms end at 10000.
    EXPECT_EQ(ShowcaseTimelineGeometry::atZoom(6000, 1).tickStepMs(), 500);
    EXPECT_EQ(ShowcaseTimelineGeometry::atZoom(6000, 0.25).tickStepMs(), 2000);
    EXPECT_EQ(ShowcaseTimelineGeometry::atZoom(6000, 8).tickStepMs(), 100);
    EXPECT_EQ(ShowcaseTimelineGeometry::atZoom(6000, 0.001).tickStepMs(), 10000);
}

TEST(ShowcaseTimelineGeometry, SnapsToThePlayheadThenToFrames) {
    const auto g = ShowcaseTimelineGeometry::atZoom(6000, 1);
    std::vector<int64_t> snapped;
    // Frames at 30 fps fall on 33.33 and 66.67 ms, so key times are the frame times rounded to
    // whole milliseconds, not multiples of 33.
    for (const double ms : {1.0, 30.0, 70.0, 99.0}) snapped.push_back(g.snapKey(30, 5000, ms));
    EXPECT_EQ(snapped, (std::vector<int64_t>{0, 33, 67, 100}));
    EXPECT_EQ(g.snapKey(60, 5000, 16.0), 17);
    const auto zoomed = ShowcaseTimelineGeometry::atZoom(6000, 8);
    EXPECT_EQ(zoomed.snapKey(30, 1000, 1004), 1000);  // 3.84 px from the playhead
    EXPECT_EQ(zoomed.snapKey(30, 2000, 1004), 1000);  // the frame time
    // A time past the end becomes the duration itself, even though 6010 is not a frame time at 30
    // fps.
    EXPECT_EQ(ShowcaseTimelineGeometry::atZoom(6010, 1).snapKey(30, 0, 7000), 6010);
    EXPECT_EQ(g.snapKey(30, 5000, -80), 0);
}

// A segment joins two neighbouring keys unless the first one holds. A key that touches no segment
// is listed alone: in holdMiddle the key at 1000 already ends a segment, so only 2000 is alone.
// The last key's easing has no effect.
TEST(ShowcaseTimelineGeometry, LanesSplitIntoSegmentsAndLoneKeys) {
    const ShowcaseTrack<ShowcaseFoldKey> holdFirst{{0, {}, ShowcaseEasing::hold()}, {1000, {}}, {2000, {}}};
    EXPECT_EQ(showcaseLaneLayout(holdFirst), (ShowcaseLaneLayout{{{1000, 2000, ShowcaseEasing::ease()}}, {0}}));
    const ShowcaseTrack<ShowcaseFoldKey> holdMiddle{{0, {}}, {1000, {}, ShowcaseEasing::hold()}, {2000, {}}};
    EXPECT_EQ(showcaseLaneLayout(holdMiddle), (ShowcaseLaneLayout{{{0, 1000, ShowcaseEasing::ease()}}, {2000}}));
    EXPECT_EQ(showcaseLaneLayout(ShowcaseTrack<ShowcaseFoldKey>{{5, {}}}), (ShowcaseLaneLayout{{}, {5}}));
    EXPECT_EQ(showcaseLaneLayout(ShowcaseTrack<ShowcaseFoldKey>{}), ShowcaseLaneLayout{});
}

TEST(ShowcaseTimelineGeometry, TimecodesRoundToHundredths) {
    EXPECT_EQ(showcaseTimecode(6000), "0:06.00");
    EXPECT_EQ(showcaseTimecode(61234), "1:01.23");
    // Rounding comes before the split into minutes and seconds: 59996 ms is 6000 hundredths, which
    // carries into 1:00.00 and not 0:60.00.
    EXPECT_EQ(showcaseTimecode(59996), "1:00.00");
    EXPECT_EQ(showcaseTimecode(5), "0:00.01");
    EXPECT_EQ(showcaseTimecode(0), "0:00.00");
}

}  // namespace
}  // namespace vd
