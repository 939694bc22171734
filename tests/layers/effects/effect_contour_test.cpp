/*
 * Pins down the effect contour, a curve over 0..1 built from points that may be smooth or corners.
 * The constructor normalises the points first, and evaluation, the 256-entry table, equality and
 * JSON all work on that normalised list. Reading accepts a preset id or a map of points, and
 * anything else gives the straight line. What is written must read back as an equal contour.
 */
#include "layers/effects/contour/effect_contour.h"
#include "layers/effects/contour/contour_preset.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vd {
namespace {

std::vector<ContourPoint> pointsOf(const Json& json) {
    return EffectContour::fromJson(json).points();
}

TEST(EffectContour, NormalisesPoints) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The curve must span x from 0 to 1, so the outer points are repeated flat: the first y, 0.2,
    // also appears at x 0 and the last, 0.9, at x 1.
    EXPECT_EQ(EffectContour({{0.3, 0.2}, {0.8, 0.9}}).points(),
              (std::vector<ContourPoint>{{0, 0.2}, {0.3, 0.2}, {0.8, 0.9}, {1, 0.9}}));
    // Coordinates are clamped to 0..1, which turns (2, 3) into (1, 1). A point with a NaN is
    // dropped.
    EXPECT_EQ(EffectContour({{-1, 0.5}, {2, 3}, {nan, 0.1}}).points(), (std::vector<ContourPoint>{{0, 0.5}, {1, 1}}));
    EXPECT_EQ(EffectContour({}).points(), (std::vector<ContourPoint>{{0, 0}, {1, 1}}));
    // Of two points with the same x the earlier one survives.
    EXPECT_EQ(EffectContour({{0.5, 0.1}, {0.5, 0.9}}).points()[1], (ContourPoint{0.5, 0.1}));
}

TEST(EffectContour, EvaluatesSplinesAndCorners) {
    const EffectContour soft({{0, 0}, {0.5, 0.36}, {1, 1}});
    // Smooth points form a natural cubic spline. The second derivative is 1.68 at the middle point
    // and 0 at the ends, so halfway along the first piece the value is 0.18 - 0.5 * 0.5 / 16 *
    // 1.68 = 0.15375.
    EXPECT_NEAR(soft.evaluate(0.25), 0.15375, 1e-12);
    EXPECT_NEAR(soft.evaluate(0.75), 0.65375, 1e-12);
    const auto lut = soft.lut8();
    EXPECT_EQ(lut[0], 0);
    EXPECT_EQ(lut[64], 39);
    EXPECT_EQ(lut[128], 92);
    EXPECT_EQ(lut[191], 166);
    EXPECT_EQ(lut[255], 255);

    // The same three points give 0.6875 when smooth, but 0.5 once the middle one is a corner,
    // because the curve then runs straight to it.
    EXPECT_NEAR(EffectContour({{0, 0}, {0.5, 1}, {1, 0}}).evaluate(0.25), 0.6875, 1e-12);
    const EffectContour cone({{0, 0}, {0.5, 1, true}, {1, 0}});
    EXPECT_DOUBLE_EQ(cone.evaluate(0.25), 0.5);
    EXPECT_DOUBLE_EQ(cone.evaluate(0.5), 1.0);
    EXPECT_DOUBLE_EQ(cone.evaluate(0.75), 0.5);

    // Entry i samples the curve at i / 255, not i / 256, so the straight line maps each index to
    // itself, 255 included.
    const auto identity = EffectContour::linear().lut8();
    for (int i = 0; i < 256; ++i) ASSERT_EQ(identity[i], i);
}

TEST(EffectContour, IsLinearIgnoresTheId) {
    EXPECT_TRUE(EffectContour({{0, 0}, {1, 1}}, "whatever").isLinear());
    EXPECT_FALSE(EffectContour({{0, 0.2}, {1, 1}}).isLinear());
}

TEST(EffectContour, ReadsTheThreeShapes) {
    EXPECT_EQ(EffectContour::fromJson("cone"), contourPresetById("cone")->contour);
    EXPECT_EQ(EffectContour::fromJson("cone").id(), "cone");
    EXPECT_EQ(EffectContour::fromJson("nope"), EffectContour::linear());
    EXPECT_EQ(EffectContour::fromJson(3), EffectContour::linear());
    EXPECT_EQ(pointsOf(Json::parse(R"({"pts":[0.2,0.5,0.8,0.5]})")),
              (std::vector<ContourPoint>{{0, 0.5}, {0.2, 0.5}, {0.8, 0.5}, {1, 0.5}}));
    // Three numbers do not make whole pairs, so the points are rejected and the id picks the
    // preset; an unknown id leaves the straight line.
    EXPECT_EQ(EffectContour::fromJson(Json::parse(R"({"pts":[0,0,1],"id":"ring"})")),
              contourPresetById("ring")->contour);
    EXPECT_EQ(EffectContour::fromJson(Json::parse(R"({"pts":[0,0,1],"id":"nope"})")), EffectContour::linear());
    // A skipped pair still counts: the third pair is index 2.
    EXPECT_EQ(pointsOf(Json::parse(R"({"pts":[0,0,"a",1,1,1],"c":[2]})")),
              (std::vector<ContourPoint>{{0, 0}, {1, 1, true}}));
    // Usable points win over the id. The id stays "cone", but the peak of 0.9 makes the contour
    // differ from the preset.
    const EffectContour custom = EffectContour::fromJson(Json::parse(R"({"pts":[0,0,0.5,0.9,1,0],"id":"cone"})"));
    EXPECT_EQ(custom.id(), "cone");
    EXPECT_NE(custom, contourPresetById("cone")->contour);
}

TEST(EffectContour, WritesRoundedPointsAndInteriorCorners) {
    const EffectContour contour({{0, 0, true}, {0.123456, 0.5, true}, {1, 1, true}}, "x");
    // Coordinates are written with four decimals, and corner flags on the two end points are
    // dropped, so "c" lists index 1 alone.
    EXPECT_EQ(contour.toJson().dump(), R"({"pts":[0.0,0.0,0.1235,0.5,1.0,1.0],"c":[1],"id":"x"})");
    EXPECT_EQ(EffectContour::linear().toJson().dump(), R"({"pts":[0.0,0.0,1.0,1.0],"id":"linear"})");
    for (const ContourPreset& preset : contourPresets())
        EXPECT_EQ(EffectContour::fromJson(preset.contour.toJson()), preset.contour) << preset.id;
    // Points closer than the stored precision merge at once, so a saved contour reopens as itself.
    const EffectContour close({{0, 1}, {5e-16, 1, true}, {1, 0}});
    // 5e-16 rounds to x 0 and collides with the first point, which wins; the corner flag goes with
    // the later point.
    EXPECT_EQ(close.points(), (std::vector<ContourPoint>{{0, 1}, {1, 0}}));
    EXPECT_EQ(EffectContour::fromJson(close.toJson()), close);
}

TEST(EffectContour, EqualityAndHashFollowIdAndPoints) {
    const EffectContour a({{0, 0}, {0.5, 0.3}, {1, 1}});
    const EffectContour b({{0, 0}, {0.5, 0.3}, {1, 1}});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    // The id counts for equality although the curve is unchanged. sameCurveAs is the comparison
    // that ignores it.
    EXPECT_NE(a, a.withPresetId("bell"));
    EXPECT_TRUE(a.sameCurveAs(a.withPresetId("bell")));
    EXPECT_EQ(contourPresets().size(), 12u);
    EXPECT_EQ(contourPresets()[3].name, "Cone");
    EXPECT_EQ(EffectContour({{0, 0}, {0.5, 1, true}, {1, 0}}, "c").toString(),
              "EffectContour(c, [ContourPoint(0, 0), ContourPoint(0.5, 1, corner), ContourPoint(1, 0)])");
}

}  // namespace
}  // namespace vd
