// Envelope warp geometry: preset formulas at telling points, orientation and perspective,
// the Bezier lattice, fitting, knots and the envelope.
#include "layers/warp/warp_geometry.h"
#include "layers/warp/warp_patch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vd {
namespace {

void expectNear(QPointF got, QPointF expected, const char* what) {
    EXPECT_NEAR(got.x(), expected.x(), 1e-12) << what;
    EXPECT_NEAR(got.y(), expected.y(), 1e-12) << what;
}

WarpSpec preset(WarpStyle style, double bend) {
    return WarpSpec{}.copyWith(style, bend);
}

// Points lie in the unit square with y growing downward, so y = 2 is a full height below the
// bottom edge.
TEST(WarpUnit, PresetsMoveTheEdgesTheFormulasSay) {
    // With bend 0 each style must return the point unchanged, even with the last three arguments
    // at 1.
    for (int style = 0; style < kWarpStyleCount; ++style)
        expectNear(warpUnit(static_cast<WarpStyle>(style), 0.3, 0.8, 0, 1, 1, 1), {0.3, 0.8}, "bend 0");
    expectNear(warpUnit(WarpStyle::arcLower, 0.5, 1, 1, 0, 0, 0), {0.5, 2}, "arcLower bottom centre");
    expectNear(warpUnit(WarpStyle::arcLower, 0, 1, 1, 0, 0, 0), {0, 1}, "arcLower corner");
    expectNear(warpUnit(WarpStyle::arcLower, 0.5, 0, 1, 0, 0, 0), {0.5, 0}, "arcLower top");
    expectNear(warpUnit(WarpStyle::fisheye, 0.5, 0.5, 1, 0, 0, 0), {0.5, 0.5}, "fisheye centre");
    expectNear(warpUnit(WarpStyle::fisheye, 0.75, 0.5, 1, 0, 0, 0), {0.85546875, 0.5}, "fisheye");
    expectNear(warpUnit(WarpStyle::fisheye, 1, 1, 1, 0, 0, 0), {0.5 + 0.5 * 1.225, 0.5 + 0.5 * 1.225}, "corner");
    expectNear(warpUnit(WarpStyle::twist, 1, 0.5, 1, 0, 0, 0), {1, 0.5}, "twist edge stays");
    // The centre itself has no direction to measure, so this starts a hair above it, at -90
    // degrees, and turns by 135 to 45. Rounding near 0.5 is about 1e-16 against an offset of 1e-9,
    // hence the looser tolerance on the angle.
    const QPointF turned = warpUnit(WarpStyle::twist, 0.5, 0.5 - 1e-9, 1, 0, 0, 0);
    EXPECT_NEAR(std::atan2(turned.y() - 0.5, turned.x() - 0.5), -std::numbers::pi / 2 + 0.75 * std::numbers::pi, 1e-6);
    for (double t : {0.0, 0.5, 1.0}) {
        expectNear(warpUnit(WarpStyle::banner, 0, t, 1, 0, 0, 0), {0, t + 0.5}, "banner left column");
        expectNear(warpUnit(WarpStyle::banner, 0.5, t, 1, 0, 0, 0), {0.5, t}, "banner centre");
        expectNear(warpUnit(WarpStyle::valley, 1, t, 1, 0, 0, 0), {1, t - 0.5}, "valley right column");
        expectNear(warpUnit(WarpStyle::slope, 0, t, 1, 0, 0, 0), {0, t + 0.5}, "slope left down");
        expectNear(warpUnit(WarpStyle::slope, 1, t, 1, 0, 0, 0), {1, t - 0.5}, "slope right up");
    }
}

TEST(WarpPoint, OrientationAndPerspectiveOnlyForStylesThatSupportThem) {
    // copyWith takes settings by position: style, bend, h, v, vertical, balance, with curve eighth
    // and the lattice ninth; nullopt keeps the current value. At bend 0 the movement checked next
    // comes from h alone.
    const WarpSpec arcH = preset(WarpStyle::arc, 0).copyWith(std::nullopt, std::nullopt, 0.5);
    EXPECT_NE(warpPoint(arcH, 0.2, 0.1), QPointF(0.2, 0.1));
    for (WarpStyle style : {WarpStyle::none, WarpStyle::fisheye}) {
        const WarpSpec spec = preset(style, 0).copyWith(std::nullopt, std::nullopt, 0.5, 0.5, true);
        expectNear(warpPoint(spec, 0.2, 0.1), {0.2, 0.1}, "no orientation");
    }
    // vertical arc bends along the other axis: the left edge's middle moves left.
    const WarpSpec verticalArc =
        preset(WarpStyle::arc, 1).copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, true);
    expectNear(warpPoint(verticalArc, 0.5, 0.5), {0, 0.5}, "vertical arc centre");
    const WarpSpec fish = preset(WarpStyle::fisheye, 1);
    expectNear(warpPoint(fish.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, true), 0.75, 0.5),
               warpPoint(fish, 0.75, 0.5), "fisheye ignores vertical");
    // h = 1 squeezes the left edge to a point and doubles the right edge; h = 2 clamps at 0.
    const WarpSpec squeeze = preset(WarpStyle::arc, 0).copyWith(std::nullopt, std::nullopt, 1.0);
    expectNear(warpPoint(squeeze, 0, 0), {0, 0.5}, "left edge");
    expectNear(warpPoint(squeeze, 1, 0), {1, -0.5}, "right edge");
    const WarpSpec clamped = preset(WarpStyle::arc, 0).copyWith(std::nullopt, std::nullopt, 2.0);
    // A factor of 1 + h(2x - 1) on the distance from y = 0.5 fits both edges above. Here it would
    // be 1 + 2 * (-0.6) = -0.2 and fold the point over to y = 0.6; clamped to 0, it gives 0.5.
    expectNear(warpPoint(clamped, 0.2, 0), {0.2, 0.5}, "clamped");
}

TEST(WarpLattice, IdentityLatticeMapsToItselfAndFittingRecoversIt) {
    // Knots include the ends 0 and 1, while tryBuild takes just the splits between them. Two by
    // three cells need (3 * 2 + 1) * (3 * 3 + 1) = 70 points, as neighbours share their border
    // points.
    const std::vector<double> uKnots{0, 0.5, 1}, vKnots{0, 0.25, 0.6, 1};
    std::optional<WarpLattice> lattice =
        WarpLattice::tryBuild(identityLatticePoints(uKnots, vKnots), {0.5}, {0.25, 0.6});
    ASSERT_TRUE(lattice);
    EXPECT_TRUE(lattice->isIdentity());
    // An arc at bend 1 moves points, so getting them back unchanged shows that the lattice
    // replaces the preset. Samples on knots and ends test the choice of cell.
    const WarpSpec spec = preset(WarpStyle::arc, 1)
                              .copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt, std::nullopt, lattice);
    for (double s : {0.0, 0.1, 0.5, 0.77, 1.0})
        for (double t : {0.0, 0.3, 0.6, 0.99}) expectNear(warpPoint(spec, s, t), {s, t}, "identity lattice");

    std::vector<QPointF> samples;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) samples.emplace_back(i / 3.0, j / 3.0);
    const std::vector<QPointF> fitted = fitLatticeToSamples(samples);
    const std::vector<QPointF> identity = identityControlPoints();
    for (size_t i = 0; i < 16; ++i) expectNear(fitted[i], identity[i], "fitted identity");
    // With 15 samples there is no full 4 x 4 grid to fit, and the result is the identity instead
    // of a failure.
    samples.pop_back();
    EXPECT_EQ(fitLatticeToSamples(samples), identity);

    // Points off by 1e-6 are the identity, by 2e-6 not.
    std::vector<QPointF> nudged = identity;
    nudged[5] += QPointF(1e-6, 0);
    EXPECT_TRUE(WarpLattice::tryBuild(nudged)->isIdentity());
    nudged[5] += QPointF(1e-6, 0);
    EXPECT_FALSE(WarpLattice::tryBuild(nudged)->isIdentity());
}

TEST(WarpLattice, KnotsAndBuildLimits) {
    const std::vector<double> half{0.5};
    EXPECT_EQ(knotsFromSplits(half), (std::vector<double>{0, 0.5, 1}));
    // 0.01 lies too near 0, 0.5 and 0.51 too near each other, and 0.99 too near 1. NaN compares
    // false with everything, so a plain range test could let it through.
    for (const std::vector<double>& bad : {std::vector<double>{0.01}, {0.5, 0.51}, {0.99}, {NAN}})
        EXPECT_FALSE(knotsFromSplits(bad)) << bad.front();
    std::vector<double> elevenCells;
    for (int i = 1; i <= 10; ++i) elevenCells.push_back(i / 11.0);
    // Gaps of 1/11, about 0.09, are wide enough, so there is a value to dereference. The 34 * 4 =
    // 136 points match the splits too, which leaves the eleven cells as the reason for tryBuild to
    // refuse.
    const std::vector<double> elevenKnots = *knotsFromSplits(elevenCells);
    EXPECT_FALSE(WarpLattice::tryBuild(identityLatticePoints(elevenKnots, std::vector<double>{0, 1}), elevenCells));
    EXPECT_FALSE(WarpLattice::tryBuild(std::vector<QPointF>(15)));
    std::vector<QPointF> nan = identityControlPoints();
    nan[3].setX(NAN);
    EXPECT_FALSE(WarpLattice::tryBuild(nan));
}

TEST(WarpEnvelope, IdentityIsTheRectangleOtherwiseSamplesGrownByOne) {
    const QRectF rect(10, 20, 100, 50);
    EXPECT_EQ(warpEnvelope(rect, WarpSpec{}), rect);
    EXPECT_EQ(warpEnvelope(QRectF(), preset(WarpStyle::arc, 1)), QRectF());
    // arcLower bend 1 drops the bottom centre by a full height.
    const QRectF lower = warpEnvelope(rect, preset(WarpStyle::arcLower, 1));
    EXPECT_DOUBLE_EQ(lower.top(), 19);
    // The bottom centre goes from y = 1 to 2, which is 20 + 2 * 50 = 120, plus the margin of 1.
    EXPECT_DOUBLE_EQ(lower.bottom(), 20 + 2 * 50 + 1);
    EXPECT_DOUBLE_EQ(lower.left(), 9);
    EXPECT_EQ(warpEnvelope(rect, preset(WarpStyle::arcLower, 1)), lower);  // the memo answers alike
    // Each of the two intervals is cut into 2 steps and the shared knot appears once, giving 5
    // values.
    EXPECT_EQ(warpSampleParams(std::vector<double>{0, 0.5, 1}, 2), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    // x and y alternate in the result: two columns in one row at half height give (0, 5) and (10,
    // 5).
    EXPECT_EQ(restPositionsAt(QRectF(0, 0, 10, 10), std::vector<double>{0, 1}, std::vector<double>{0.5}),
              (std::vector<float>{0, 5, 10, 5}));
}

}  // namespace
}  // namespace vd
