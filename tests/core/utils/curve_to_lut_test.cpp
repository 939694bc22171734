#include "core/utils/curve_to_lut.h"
#include "core/utils/tone_curve_points.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vd {
namespace {

using Points = std::vector<QPointF>;
const Points kIdentity = {{0, 0}, {1, 1}};

TEST(ChannelLut, IdentityAndStraightLines) {
    const ChannelLut identity = buildChannelLut(kIdentity);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(identity[i], i);
    // Half height: round(i x 0.5) with halves away from zero, so entry 255 is 128.
    const ChannelLut half = buildChannelLut({{0, 0}, {1, 0.5}});
    for (int i = 0; i < 256; ++i) ASSERT_EQ(half[i], static_cast<int>(std::floor(i * 0.5 + 0.5))) << i;
    EXPECT_EQ(half[255], 128);
    EXPECT_EQ(half[1], 1);
}

TEST(ChannelLut, FlatBeforeTheFirstPointThenAStraightRise) {
    const ChannelLut lut = buildChannelLut({{0.25, 0.1}, {1, 1}});
    for (int i = 0; i <= 63; ++i) ASSERT_EQ(lut[i], 26) << i;
    for (int i = 64; i < 256; ++i) {
        const double y = 0.1 + (i / 255.0 - 0.25) / 0.75 * 0.9;
        ASSERT_EQ(lut[i], static_cast<int>(std::floor(y * 255.0 + 0.5))) << i;
    }
    EXPECT_EQ(lut[255], 255);
}

TEST(ChannelLut, NaturalSplineThroughThreePoints) {
    // Through (0,0), (0.5,0.75), (1,1): with M1 = -3 the spline has y = 0.75 at the middle point
    // and the closed form y = 1.75x - x^3 on the left segment.
    const ChannelLut lut = buildChannelLut({{0, 0}, {0.5, 0.75}, {1, 1}});
    for (int i = 0; i <= 127; ++i) {
        const double x = i / 255.0;
        ASSERT_EQ(lut[i], static_cast<int>(std::floor((1.75 * x - x * x * x) * 255.0 + 0.5))) << i;
    }
    EXPECT_EQ(lut[255], 255);
}

TEST(ChannelLut, OvershootIsClamped) {
    const ChannelLut lut = buildChannelLut({{0, 0}, {0.5, 1}, {1, 1}});
    int clamped = 0;
    for (int i = 128; i < 255; ++i) clamped += lut[i] == 255;
    EXPECT_GT(clamped, 100);  // the curve rises above 1 between 0.5 and 1
    EXPECT_EQ(lut[0], 0);
}

TEST(ChannelLut, PointsAreNormalisedFirst) {
    // Unsorted, outside the square, and two x values closer than 1e-4: the later one wins.
    const ChannelLut messy = buildChannelLut({{1.5, 1.2}, {0.5, 0.2}, {0.50005, 0.5}, {-1, -3}});
    const ChannelLut clean = buildChannelLut({{0, 0}, {0.50005, 0.5}, {1, 1}});
    EXPECT_EQ(messy, clean);
    EXPECT_EQ(buildChannelLut({}), buildChannelLut(kIdentity));
    const ChannelLut flat = buildChannelLut({{0.3, 0.4}});
    for (int i = 0; i < 256; ++i) ASSERT_EQ(flat[i], 102);
}

TEST(ToneCurvePoints, NormalisationAndIdentity) {
    EXPECT_EQ(normalizedCurvePoints({}), kIdentity);
    EXPECT_EQ(normalizedCurvePoints({{0.3, 0.4}}), (Points{{0, 0.4}, {1, 0.4}}));
    EXPECT_EQ(normalizedCurvePoints({{0.5, std::nan("")}, {1, 1}}), (Points{{0.5, 0}, {1, 1}}));
    EXPECT_TRUE(isIdentityCurve({{0, 5e-7}, {1 - 5e-7, 1}}));
    EXPECT_FALSE(isIdentityCurve({{0, 0}, {0.5, 0.5}, {1, 1}}));
    EXPECT_FALSE(isIdentityCurve({{0, 0}, {1, 0.5}}));
}

TEST(CombinedToneLut, MasterFirstThenEachChannel) {
    const CombinedToneLut identity = buildCombinedToneLut(kIdentity, kIdentity, kIdentity, kIdentity);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(identity[i * 4 + 0], i);
        ASSERT_EQ(identity[i * 4 + 1], i);
        ASSERT_EQ(identity[i * 4 + 2], i);
        ASSERT_EQ(identity[i * 4 + 3], 255);
    }
    const Points master = {{0, 0}, {1, 0.5}};
    const CombinedToneLut lut = buildCombinedToneLut(master, {{0, 1}, {1, 1}}, kIdentity, kIdentity);
    const ChannelLut m = buildChannelLut(master);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(lut[i * 4 + 0], 255);
        ASSERT_EQ(lut[i * 4 + 1], m[i]);
        ASSERT_EQ(lut[i * 4 + 2], m[i]);
        ASSERT_EQ(lut[i * 4 + 3], 255);
    }
    // A channel curve applies to the master's output, not to the input level.
    const CombinedToneLut chained = buildCombinedToneLut(master, master, kIdentity, kIdentity);
    EXPECT_EQ(chained[255 * 4 + 0], m[m[255]]);
    EXPECT_EQ(chained[255 * 4 + 0], 64);
}

}  // namespace
}  // namespace vd
