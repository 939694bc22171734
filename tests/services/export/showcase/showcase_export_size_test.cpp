// Export sizes per aspect and resolution, and the frame times of a timeline.
#include "services/export/showcase/showcase_export_size.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(ShowcaseExportSizeTest, ShortEdgeFromTheResolutionLongEdgeEvenFromTheAspect) {
    struct Case {
        ShowcaseAspect aspect;
        QSize p1080, p4k;
    };
    for (const Case& c : {Case{ShowcaseAspect::portrait9x16, {1080, 1920}, {2160, 3840}},
                          Case{ShowcaseAspect::portrait4x5, {1080, 1350}, {2160, 2700}},
                          Case{ShowcaseAspect::square, {1080, 1080}, {2160, 2160}},
                          Case{ShowcaseAspect::landscape16x9, {1920, 1080}, {3840, 2160}}}) {
        EXPECT_EQ(showcaseExportSize(c.aspect, ShowcaseExportResolution::p1080), c.p1080);
        EXPECT_EQ(showcaseExportSize(c.aspect, ShowcaseExportResolution::p4k), c.p4k);
    }
    EXPECT_EQ(evenExportSide(1081), 1080);
    EXPECT_EQ(evenExportSide(1080.5), 1080);  // rounds to 1081, then drops to even
    EXPECT_EQ(evenExportSide(1081.6), 1082);
}

TEST(ShowcaseExportSizeTest, FrameTimesEndOnTheNearestWholePeriod) {
    const std::vector<int64_t> six = showcaseFrameTimes(6000, 30);
    ASSERT_EQ(six.size(), 181u);
    EXPECT_EQ((std::vector<int64_t>(six.begin(), six.begin() + 4)), (std::vector<int64_t>{0, 33, 67, 100}));
    EXPECT_EQ(six.back(), 6000);
    EXPECT_EQ(showcaseFrameTimes(6000, 60).size(), 361u);
    EXPECT_EQ(showcaseFrameTimes(1000, 30).size(), 31u);
    const std::vector<int64_t> short1010 = showcaseFrameTimes(1010, 30);
    EXPECT_EQ(short1010.size(), 31u);
    EXPECT_EQ(short1010.back(), 1000);
    const std::vector<int64_t> long1020 = showcaseFrameTimes(1020, 30);
    EXPECT_EQ(long1020.size(), 32u);
    EXPECT_EQ(long1020.back(), 1020);  // 1033 clamped to the duration
}

}  // namespace
}  // namespace vd
