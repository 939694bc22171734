// Easing curves and track sampling: the named curves' known values, Hermite interpolation with
// clamped extrema, shortest-turn angles, OKLCH colours and the samplers' empty-track defaults.
#include "services/showcase/timeline/showcase_interpolate.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace vd {
namespace {

// The endpoints are compared exactly, so a curve has to return 0 and 1 themselves there and not a
// solver's approximation. Inner points get a tolerance because the parameter is solved
// numerically.
TEST(ShowcaseEasingCurve, NamedCurvesHitTheirKnownValues) {
    EXPECT_EQ(ShowcaseEasing::ease().transform(0), 0.0);
    EXPECT_EQ(ShowcaseEasing::ease().transform(1), 1.0);
    EXPECT_NEAR(ShowcaseEasing::ease().transform(0.5), 0.8024, 5e-5);
    EXPECT_NEAR(ShowcaseEasing::easeInOut().transform(0.5), 0.5, 1e-7);
    // An input past the end counts as 1, so 1.7 gives exactly 1.0.
    EXPECT_EQ(ShowcaseEasing::linear().transform(1.7), 1.0);
    // A hold curve stays at 0 for inputs below 1, however close, and jumps to 1 only at 1. A
    // sampler using it therefore shows the old value until the next key is reached.
    for (const double x : {-1.0, 0.0, 0.3, 0.999999}) EXPECT_EQ(ShowcaseEasing::hold().transform(x), 0.0) << x;
    EXPECT_EQ(ShowcaseEasing::hold().transform(1), 1.0);
    // Only the y control values leave 0..1 here. The output is not clamped, so the curve dips
    // below 0 early and rises above 1 late, and samplers with a bounded field must do their own
    // limiting.
    const ShowcaseEasing overshoot = ShowcaseEasing::bezier(0.5, -0.5, 0.5, 1.5);
    EXPECT_LT(overshoot.transform(0.1), 0.0);
    EXPECT_GT(overshoot.transform(0.9), 1.0);
    // The solved parameter puts the curve's x on the asked x, however steep the curve.
    for (const ShowcaseEasing& e :
         {ShowcaseEasing::easeIn(), ShowcaseEasing::bezier(1, 0, 0, 1), ShowcaseEasing::bezier(0, 1, 1, 0)}) {
        // These curves are hard for a solver. For bezier(1, 0, 0, 1), x(s) = 4s^3 - 6s^2 + 3s,
        // whose derivative is 0 at s = 0.5, so a plain Newton step has nothing to divide by there.
        // For bezier(0, 1, 1, 0) the derivative is 0 at both ends.
        for (double x = 0.01; x < 1; x += 0.07) {
            const double s = e.solveT(x);
            // Evaluates the cubic's x polynomial at s from the two x control values, independently
            // of the solver, with the end points fixed at 0 and 1.
            const double curveX = ((1 - 3 * e.x2 + 3 * e.x1) * s + (3 * e.x2 - 6 * e.x1)) * s * s + 3 * e.x1 * s;
            EXPECT_NEAR(curveX, x, 1e-6) << e.toString() << " at " << x;
        }
    }
}

// Parallel arrays describing one track: index i of each belongs to the same key, so all three need
// the same length. An easing shapes the segment that starts at its key.
struct Keys {
    std::vector<int64_t> times;
    std::vector<double> values;
    std::vector<ShowcaseEasing> easings;
    double at(double t, bool angle = false, bool clamp = true) const {
        return sampleScalar(times, values, easings, t, angle, clamp);
    }
};

TEST(ShowcaseSampleScalar, HermiteBetweenKeysWithFlatExtrema) {
    const Keys line{{0, 1000}, {0, 10}, {ShowcaseEasing::linear(), ShowcaseEasing::linear()}};
    EXPECT_DOUBLE_EQ(line.at(500), 5.0);
    // With two keys the Hermite curve is a straight line, so the easing alone bends it: the middle
    // is 10 * 0.8024, about 8.02. Outside the keys the nearest end value holds.
    const Keys eased{{0, 1000}, {0, 10}, {ShowcaseEasing::ease(), ShowcaseEasing::ease()}};
    EXPECT_DOUBLE_EQ(eased.at(500), 10 * ShowcaseEasing::ease().transform(0.5));
    EXPECT_EQ(eased.at(-5), 0.0);
    EXPECT_EQ(eased.at(5000), 10.0);

    const std::vector<ShowcaseEasing> linear(3, ShowcaseEasing::linear());
    // The middle key is higher than both neighbours. A central-difference slope of (0.5 - 0) / 2 =
    // 0.25 per segment there carries the unclamped curve on to about 1.011 just after the key.
    // Clamping flattens the slope at such an extremum, so the curve never passes the key's own
    // value.
    const Keys peak{{0, 1000, 2000}, {0, 1, 0.5}, linear};
    double clampedMax = 0;
    double freeMax = 0;
    for (int t = 0; t <= 2000; ++t) {
        clampedMax = std::max(clampedMax, peak.at(t));
        freeMax = std::max(freeMax, peak.at(t, false, false));
    }
    EXPECT_LE(clampedMax, 1.0);
    EXPECT_GT(freeMax, 1.0);
    EXPECT_NEAR(freeMax, 1.011, 0.002);
    EXPECT_EQ(peak.at(1000), 1.0);  // on an inner key: that key's value

    // The hold sits on the first key and so governs 0 to 1000: the value is still 3 at 999.9 and
    // becomes 7 exactly on the next key.
    const Keys held{
        {0, 1000, 2000}, {3, 7, 9}, {ShowcaseEasing::hold(), ShowcaseEasing::ease(), ShowcaseEasing::ease()}};
    EXPECT_EQ(held.at(999.9), 3.0);
    EXPECT_EQ(held.at(1000), 7.0);
}

// The difference between keys is reduced to at most half a turn and the result is not wrapped back
// into 0..360. From 350 to 10 is +20, so the middle is 360. From 0 to 190 becomes -170, giving
// -85. An exact half turn goes the positive way, and -710 lies two full turns from 10, so even on
// that key the result is 10.
TEST(ShowcaseSampleScalar, AnglesTakeTheShortestTurn) {
    const std::vector<ShowcaseEasing> linear(2, ShowcaseEasing::linear());
    EXPECT_DOUBLE_EQ((Keys{{0, 1000}, {350, 10}, linear}.at(500, true)), 360.0);
    EXPECT_DOUBLE_EQ((Keys{{0, 1000}, {0, 180}, linear}.at(500, true)), 90.0);
    EXPECT_DOUBLE_EQ((Keys{{0, 1000}, {0, 190}, linear}.at(500, true)), -85.0);
    EXPECT_DOUBLE_EQ((Keys{{0, 1000}, {10, -710}, linear}.at(1000, true)), 10.0);
}

TEST(ShowcaseSampleColour, StaysOnTheHueOfTheColouredKeyAndInGamut) {
    const std::array<int64_t, 2> times{0, 1000};
    const std::array<ShowcaseEasing, 2> easings{ShowcaseEasing::linear(), ShowcaseEasing::linear()};
    // The z component is the hue, y the chroma and x the lightness, the order in which fromOklch
    // takes them back.
    const double redHue = toOklch(0xFFFF0000u).z;
    for (int t = 0; t <= 1000; t += 50) {
        const std::array<uint32_t, 2> toGrey{0xFFFF0000u, 0xFF808080u};
        const uint32_t c = sampleColour(times, toGrey, easings, t);
        EXPECT_EQ(c >> 24, 0xFFu);
        const glm::dvec3 lch = toOklch(c);
        // Near grey the hue is mostly rounding noise from the 8-bit channels, so it is compared
        // only while enough chroma remains.
        if (lch.y > 0.02) {
            EXPECT_NEAR(lch.z, redHue, 3.0) << t;
        }
        const std::array<uint32_t, 2> blackWhite{0xFF000000u, 0xFFFFFFFFu};
        const uint32_t grey = sampleColour(times, blackWhite, easings, t);
        const uint32_t r = (grey >> 16) & 0xFF, g = (grey >> 8) & 0xFF, b = grey & 0xFF;
        // Two colourless keys must not pick up a tint on the way; one step between channels is
        // left for rounding.
        EXPECT_LE(std::max({r, g, b}) - std::min({r, g, b}), 1u) << t;
    }
    // The round trip has to be exact to the bit, also for black and white, whose hue carries no
    // meaning.
    for (const uint32_t colour : {0xFFFF8000u, 0xFF123456u, 0xFFE8E4DCu, 0xFF000000u, 0xFFFFFFFFu}) {
        const glm::dvec3 lch = toOklch(colour);
        EXPECT_EQ(fromOklch(lch.x, lch.y, lch.z), colour);
    }
}

TEST(ShowcaseSamplers, EmptyTracksGiveDefaultsAndFieldsSampleByTheirRules) {
    EXPECT_EQ(ShowcaseOrbitKey::sample({}, 100), ShowcaseOrbitKey{});
    EXPECT_EQ(ShowcaseOrbitKey::sample({}, 100).distanceM, 0.36);
    EXPECT_EQ(ShowcaseBackdropKey::sample({}, 0).color, 0xFFE8E4DCu);
    EXPECT_EQ(ShowcaseFreeKey::sample({}, 0), ShowcaseFreeKey{});
    EXPECT_EQ(ShowcaseLensKey::sample({}, 0), ShowcaseLensKey{});
    EXPECT_EQ(ShowcaseBlurKey::sample({}, 0), ShowcaseBlurKey{});

    // The anchor cannot be blended, so it stays that of the earlier key until the later key's
    // time, while yaw in the same key takes the short way from 350 through 360.
    const ShowcaseTrack<ShowcaseOrbitKey> orbit{{0, {ShowcaseAnchor::iconDock, 350, 80}, ShowcaseEasing::linear()},
                                                {1000, {ShowcaseAnchor::iconGrid, 10, -80}, ShowcaseEasing::linear()}};
    const ShowcaseOrbitKey mid = ShowcaseOrbitKey::sample(orbit, 500);
    EXPECT_EQ(mid.anchor, ShowcaseAnchor::iconDock);
    EXPECT_DOUBLE_EQ(mid.yawDeg, 360.0);
    EXPECT_DOUBLE_EQ(mid.pitchDeg, 0.0);  // pitch is not unwrapped
    EXPECT_EQ(ShowcaseOrbitKey::sample(orbit, 1000).anchor, ShowcaseAnchor::iconGrid);

    // A focus point is blended only when both surrounding keys have one. Otherwise the earlier key
    // decides for the whole segment: the point stays at (1, 0, 0) up to 1999, and from 2000 there
    // is none, although the key at 3000 has one.
    const ShowcaseTrack<ShowcaseLensKey> lens{{0, {4, 0, glm::dvec3(0, 0, 0)}, ShowcaseEasing::linear()},
                                              {1000, {4, 0, glm::dvec3(1, 0, 0)}, ShowcaseEasing::linear()},
                                              {2000, {4, 0, std::nullopt}},
                                              {3000, {4, 0, glm::dvec3(5, 5, 5)}}};
    EXPECT_DOUBLE_EQ(ShowcaseLensKey::sample(lens, 500).focusPoint->x, 0.5);
    EXPECT_EQ(ShowcaseLensKey::sample(lens, 1999).focusPoint, glm::dvec3(1, 0, 0));
    EXPECT_FALSE(ShowcaseLensKey::sample(lens, 2000).focusPoint.has_value());
    EXPECT_FALSE(ShowcaseLensKey::sample(lens, 2500).focusPoint.has_value());

    // The limit applies to each key before blending, giving (1.5 + 0.5) / 2 = 1.0; blending the
    // raw 5 first would give 2.75.
    const ShowcaseTrack<ShowcaseBlurKey> blur{{0, {0.5, 0.5, 5.0}, ShowcaseEasing::linear()}, {1000, {0.5, 0.5, 0.5}}};
    EXPECT_DOUBLE_EQ(ShowcaseBlurKey::sample(blur, 500).rawRadius, 1.0);  // 5 counts as 1.5

    // This easing peaks at about 1.66, which would push the glow to about 0.8 + 0.2 * 1.66 = 1.13,
    // so the sampled result itself has to be limited to 1.
    const ShowcaseTrack<ShowcaseIconKey> glow{
        {0, {ShowcaseIconSlot::dock, 1, 0, 0, 0.8}, ShowcaseEasing::bezier(0, 2, 1, 2)},
        {1000, {ShowcaseIconSlot::dock, 1, 0, 0, 1.0}}};
    for (int t = 0; t <= 1000; t += 10) EXPECT_LE(ShowcaseIconKey::sample(glow, t).glow, 1.0);
}

}  // namespace
}  // namespace vd
