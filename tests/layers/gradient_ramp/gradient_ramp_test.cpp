// The gradient ramp's normalisation, sampling and JSON.
#include "layers/gradient_ramp/gradient_ramp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace vd {
namespace {

TEST(GradientRamp, DefaultRampWritesColourStopsAlone) {
    // The colours are 0xFFFFFFFF and 0xFF000000, white to black. Neither the method nor the
    // opacity stops appear, as both stand at their defaults.
    EXPECT_EQ(GradientRamp::defaultRamp().toJson().dump(),
              R"({"colorStops":[{"color":4294967295,"position":0.0},{"color":4278190080,"position":1.0}]})");
}

TEST(GradientRamp, ReadForcesOpaqueColoursKeepsTwelveInStableOrderAndCleansNumbers) {
    // The method and the opacity stops are set as well, so the read has to cope with every key at
    // once.
    Json json = Json::parse(R"({"method":"linear","colorStops":[],"opacityStops":[{"opacity":0.5,"position":0.5}]})");
    // Fifteen stops from 1.0 down; two at 0.3 whose input order must survive the sort.
    for (int i = 14; i >= 0; --i) json["colorStops"].push_back({{"color", 0x80000000 + i}, {"position", i / 14.0}});
    // The alpha here is zero and is forced to 255, and the midpoint 0.99 is held to 0.95.
    json["colorStops"].push_back({{"color", 0x00FF0000}, {"position", 0.3}, {"midpoint", 0.99}});
    json["colorStops"].push_back({{"color", 0x000000FF}, {"position", 0.3}});
    json["colorStops"].push_back({{"color", 1.5}, {"position", 0.1}});  // a double colour is skipped
    json["colorStops"].push_back({{"position", 0.1}});                  // so is a stop without one
    const GradientRamp ramp = *GradientRamp::fromJson(json);
    // Seventeen stops are usable, fifteen from the loop and two at 0.3. The cut to twelve has to
    // come after the sort: the 0.3 stops were added last and would be lost if the first twelve of
    // the input were kept.
    ASSERT_EQ(ramp.colorStops().size(), 12u);
    for (const RampColorStop& stop : ramp.colorStops()) EXPECT_EQ(stop.argb() >> 24, 0xFFu);
    for (size_t i = 1; i < ramp.colorStops().size(); ++i)
        EXPECT_LE(ramp.colorStops()[i - 1].position, ramp.colorStops()[i].position);
    // 0/14 .. 4/14 (0.2857) come first, then the two 0.3 stops in their input order.
    EXPECT_EQ(ramp.colorStops()[5].argb(), 0xFFFF0000u);
    EXPECT_EQ(ramp.colorStops()[5].midpoint, 0.95);
    EXPECT_EQ(ramp.colorStops()[6].argb(), 0xFF0000FFu);
    EXPECT_EQ(ramp.method(), GradientInterpolation::linear);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The positions 1.7 and -0.2 are clamped to 1 and 0 and then sorted, so the two stops change
    // places and the one with the NaN midpoint ends up at index 1.
    const GradientRamp cleaned = GradientRamp::normalized({RampColorStop{{0, 0, 0}, 1.7, nan}, {{1, 1, 1}, -0.2, 0.5}},
                                                          {RampOpacityStop{nan, INFINITY, 0.5}});
    EXPECT_EQ(cleaned.colorStops()[0].position, 0.0);
    EXPECT_EQ(cleaned.colorStops()[1].position, 1.0);
    EXPECT_EQ(cleaned.colorStops()[1].midpoint, 0.5);
    // Numbers that are not finite are replaced, not clamped: the NaN opacity becomes 1, and the
    // infinite position becomes 0 where clamping would have given 1.
    EXPECT_EQ(cleaned.opacityStops()[0].opacity, 1.0);
    EXPECT_EQ(cleaned.opacityStops()[0].position, 0.0);
}

TEST(GradientRamp, OpaqueOpacityStopsAreNotWrittenAndReadBackEqual) {
    // Both opacity stops are fully opaque, so their positions and midpoints have no effect on the
    // result.
    const GradientRamp ramp = GradientRamp::normalized({RampColorStop{{1, 0, 0}, 0.2}},
                                                       {RampOpacityStop{1, 0.3, 0.7}, RampOpacityStop{1, 0.9, 0.5}});
    EXPECT_FALSE(ramp.toJson().contains("opacityStops"));
    // The ramp can read back equal only because normalising already replaced the opaque stops with
    // the default ones. Had 0.3 and 0.7 been kept, leaving them out of the JSON would lose them.
    EXPECT_EQ(*GradientRamp::fromJson(ramp.toJson()), ramp);
    EXPECT_EQ(ramp.opacityStops(), GradientRamp::defaultRamp().opacityStops());
}

TEST(GradientRamp, MethodWrittenOnlyWhenNotClassicAndRoundTrips) {
    struct Case {
        const char* method;
        bool written;
    };
    // Classic is what a missing method is read as, so leaving it out loses nothing.
    for (const Case& c : {Case{"perceptual", true}, Case{"linear", true}, Case{"classic", false}}) {
        Json json = GradientRamp::defaultRamp().toJson();
        json["method"] = c.method;
        const GradientRamp ramp = *GradientRamp::fromJson(json);
        EXPECT_EQ(ramp.toJson().contains("method"), c.written) << c.method;
        EXPECT_EQ(*GradientRamp::fromJson(ramp.toJson()), ramp);
    }
    // A method of the wrong type and an unknown name both fall back to classic, and the ramp
    // itself is still read.
    for (const char* unusable : {R"({"method":3,"colorStops":[{"color":1,"position":0}]})",
                                 R"({"method":"oklab","colorStops":[{"color":1,"position":0}]})"})
        EXPECT_EQ(GradientRamp::fromJson(Json::parse(unusable))->method(), GradientInterpolation::classic);
    // With its only colour skipped, no stop is left and there is no ramp at all. The same holds
    // for JSON that is not an object.
    EXPECT_FALSE(GradientRamp::fromJson(Json::parse(R"({"colorStops":[{"color":2.5,"position":0}]})")));
    EXPECT_FALSE(GradientRamp::fromJson(Json::parse(R"([1,2])")));
}

TEST(GradientRamp, SamplesTheThreeBlendSpacesAndMidpoints) {
    struct Case {
        GradientInterpolation method;
        RampRgb expected;
    };
    // Classic averages the stored channel values, giving 0.5. Linear averages light, and half the
    // light encodes to about 0.735 in sRGB. Perceptual gains some green, 0.326, though neither end
    // has any.
    for (const Case& c : {Case{GradientInterpolation::classic, {0.5, 0, 0.5}},
                          Case{GradientInterpolation::linear, {0.735, 0, 0.735}},
                          Case{GradientInterpolation::perceptual, {0.550, 0.326, 0.637}}}) {
        const GradientRamp ramp = GradientRamp::normalized(
            {RampColorStop::fromArgb(0xFFFF0000u, 0), RampColorStop::fromArgb(0xFF0000FFu, 1)}, {}, c.method);
        const RampRgb mid = ramp.colorAt(0.5);
        // The expected values are rounded to three decimals, hence the wide tolerance.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(mid[i], c.expected[i], 2e-3) << static_cast<int>(c.method);
    }
    // The midpoint of a stop shapes the segment that follows it. At 0.25 the even mix is reached
    // after a quarter of the way, so position 0.25 gives 0.5.
    const GradientRamp shaped =
        GradientRamp::normalized({RampColorStop{{0, 0, 0}, 0, 0.25}, RampColorStop{{1, 1, 1}, 1}}, {});
    EXPECT_NEAR(shaped.colorAt(0.25)[0], 0.5, 1e-12);
    // Two stops at the same position make a hard edge. Exactly at 0.5 the first of them, red,
    // wins, and just beyond it the colour is almost pure green.
    const GradientRamp pair = GradientRamp::normalized(
        {RampColorStop{{0, 0, 0}, 0}, RampColorStop{{1, 0, 0}, 0.5}, RampColorStop{{0, 1, 0}, 0.5},
         RampColorStop{{0, 0, 1}, 1}},
        {RampOpacityStop{0, 0, 0.5}, RampOpacityStop{1, 1, 0.5}});
    EXPECT_EQ(pair.colorAt(0.5), (RampRgb{1, 0, 0}));
    EXPECT_GT(pair.colorAt(0.5001)[1], 0.99);
    // Opacity has its own stops and ignores the colour edge: a quarter of the way from 0 to 1 is
    // 0.25.
    EXPECT_DOUBLE_EQ(pair.opacityAt(0.25), 0.25);
}

}  // namespace
}  // namespace vd
