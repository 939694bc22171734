#include "layers/adjustments/image_adjustments.h"
#include "support/python_runner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace vd {
namespace {

using Changes = ImageAdjustments::Changes;

ImageAdjustments withChanges(const Changes& changes) {
    return ImageAdjustments::defaults().copyWith(changes);
}

TEST(ImageAdjustments, NothingIsTheNeutralValue) {
    const ImageAdjustments fromNothing = ImageAdjustments::fromJson(Json());
    EXPECT_EQ(fromNothing, ImageAdjustments::defaults());
    EXPECT_TRUE(fromNothing.isIdentity());
    EXPECT_FALSE(fromNothing.needsShaderPath());
    EXPECT_EQ(ImageAdjustments::defaults().toJson().dump(), "{}");
    EXPECT_EQ(ImageAdjustments::fromJson(Json::object()), ImageAdjustments::defaults());
    EXPECT_THROW(ImageAdjustments::fromJson(Json::array()), std::invalid_argument);
}

TEST(ImageAdjustments, WritesOnlyWhatDiffersAndNeverNonFiniteNumbers) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Changes changes;
        const char* json;
        bool identity;
    };
    const Case cases[] = {
        {{.brightness = 5e-7}, "{}", true},
        {{.brightness = 1e-6}, R"({"brightness":1e-06})", false},
        {{.caSamples = 3.0}, "{}", true},
        {{.caSamples = 4}, R"({"caSamples":4.0})", false},
        {{.brightness = nan}, "{}", false},
        {{.contrast = inf}, "{}", false},
        {{.lutIntensity = 0.5}, "{}", true},
        {{.lutId = "warm", .lutIntensity = 0.5}, R"({"lutId":"warm","lutIntensity":0.5})", false},
        {{.lookId = "film"}, R"({"lookId":"film"})", true},
        {{.levels = ToneLevels{.r = LevelsParams{.gamma = 2}}},
         R"({"levels":{"r":{"inBlack":0.0,"inWhite":1.0,"gamma":2.0,"outBlack":0.0,"outWhite":1.0}}})",
         true},
        {{.selectiveColor = SelectiveColor{.c = {0.5}}},
         R"({"selc":{"c":[0.5,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0],"m":[0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0],)"
         R"("y":[0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0],"k":[0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0],"abs":false}})",
         false},
        {{.gradientMap = GradientMap{{{0, 0xFF000000u}, {1, 0xFFFFFFFFu}}, 0}},
         R"({"gradientMap":{"amount":0.0,"stops":[{"p":0.0,"c":4278190080},{"p":1.0,"c":4294967295}]}})",
         true},
        {{.splitTone = SplitTone{.strength = 0}}, "{}", true},
    };
    for (const Case& c : cases) {
        const ImageAdjustments value = withChanges(c.changes);
        EXPECT_EQ(value.toJson().dump(), c.json);
        EXPECT_EQ(value.isIdentity(), c.identity) << c.json;
    }
}

TEST(ImageAdjustments, EveryMemberIsSettableAndClearable) {
    const ImageAdjustments set = withChanges({.caAngle = 30,
                                              .caRadialIntensity = 0.4,
                                              .caSamples = 8,
                                              .bokehTilt = 12,
                                              .bokehFocusArea = 0.6,
                                              .bokehFocusX = 0.2,
                                              .bokehFocusY = 0.7,
                                              .lutId = "x",
                                              .toneCurves = ToneCurves{.r = ToneCurve{{{0, 0.1}, {1, 1}}}},
                                              .lookBase = LookBase(withChanges({.exposure = 1}))});
    EXPECT_EQ(set.caAngle, 30);
    EXPECT_EQ(set.bokehFocusY, 0.7);
    EXPECT_EQ(ImageAdjustments::fromJson(set.toJson()), set);
    const ImageAdjustments cleared = set.copyWith({.clearLutId = true, .clearToneCurves = true, .clearLookBase = true});
    EXPECT_FALSE(cleared.lutId);
    EXPECT_FALSE(cleared.toneCurves);
    EXPECT_FALSE(cleared.lookBase);
    EXPECT_EQ(cleared.caSamples, 8);
}

TEST(ImageAdjustments, ShaderRouteTest) {
    EXPECT_TRUE(withChanges({.saturation = 0.2}).needsShaderPath());
    EXPECT_FALSE(withChanges({.brightness = 0.2}).needsShaderPath());
    EXPECT_FALSE(withChanges({.brightness = std::numeric_limits<double>::quiet_NaN()}).needsShaderPath());
    EXPECT_FALSE(withChanges({.gradientMap = GradientMap{{{0, 0}, {1, 0}}, 0}}).needsShaderPath());
    EXPECT_TRUE(withChanges({.blackWhite = BlackWhiteMix{.amount = std::numeric_limits<double>::quiet_NaN()}})
                    .needsShaderPath());
    EXPECT_FALSE(withChanges({.bloom = 0.5}).needsShaderPath());
    EXPECT_FALSE(withChanges({.bloom = 0.5}).isIdentity());
}

TEST(ImageAdjustments, LookBaseIsReadOneLevelDeepWithoutItsOwnLookRecord) {
    const Json json = Json::parse(
        R"({"lookId":"a","lookIntensity":0.5,"lookBase":{"exposure":0.25,"lookId":"b","lookBase":{"lookBase":{}}}})");
    const ImageAdjustments value = ImageAdjustments::fromJson(json);
    ASSERT_TRUE(value.lookBase);
    EXPECT_EQ(value.lookBase->value().exposure, 0.25);
    EXPECT_FALSE(value.lookBase->value().hasLookRecord());
    EXPECT_EQ(value.toJson().dump(), R"({"lookId":"a","lookIntensity":0.5,"lookBase":{"exposure":0.25}})");

    // A crafted file nesting bases far deeper than any stack holds still reads.
    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += R"({"lookBase":)";
    deep += "{}";
    deep += std::string(200000, '}');
    const Json nested = Json::parse(deep, nullptr, true, false);
    EXPECT_TRUE(ImageAdjustments::fromJson(nested).lookBase);
}

TEST(ImageAdjustments, RefusesMembersOfTheWrongType) {
    for (const char* text : {R"({"brightness":"1"})", R"({"lutId":3})", R"({"toneCurves":[]})", R"({"hsl":{"h":"x"}})",
                             R"({"lookBase":5})", R"({"gradientMap":{"stops":[{"p":0}]}})"})
        EXPECT_THROW(ImageAdjustments::fromJson(Json::parse(text)), std::invalid_argument) << text;
}

TEST(ImageAdjustments, FullValueRoundTripsAndPythonSeesFloats) {
    const ImageAdjustments value = withChanges({
        .brightness = 0.1,
        .caSamples = 4,
        .lutId = "l",
        .lutIntensity = 0.7,
        .toneCurves = ToneCurves{.rgb = ToneCurve{{{0, 0}, {0.5, 0.62}, {1, 1}}}},
        .levels = ToneLevels{.rgb = LevelsParams{.inBlack = 0.1}},
        .hsl = ColorMixer{.s = {0, 0.2}},
        .selectiveColor = SelectiveColor{.k = {0, 0, 0.3}, .mode = SelectiveColorMode::absolute},
        .vibrance = 0.3,
        .gradientMap = GradientMap{{{0.8, 0xFFFF0000u}, {0.1, 0xFF0000FFu}}},
        .splitTone = SplitTone{.strength = 0.3, .gLum = 0.2},
        .channelMixer = ChannelMixer::monochrome({}),
        .blackWhite = BlackWhiteMix{.w = {0.1}, .amount = 0.5},
        .calibration = CameraCalibration{.gS = 0.4},
        .colorOverlay = ColorOverlay{.blend = OverlayBlend::multiply},
        .lookId = "look",
        .lookBase = LookBase(withChanges({.dehaze = -0.5})),
    });
    const Json json = value.toJson();
    EXPECT_EQ(ImageAdjustments::fromJson(json), value);
    EXPECT_EQ(ImageAdjustments::fromJson(json).hash(), value.hash());
    EXPECT_EQ(ImageAdjustments::fromJson(json).toJson().dump(), json.dump());
    const std::string seen = test::runPython(
        "import json,sys\n"
        "d=json.load(sys.stdin)\n"
        "print(list(d.keys()))\n"
        "print(type(d['caSamples']).__name__, d['selc']['abs'], d['calibration'], d['splitTone'].keys())\n",
        json.dump());
    EXPECT_EQ(seen,
              "['brightness', 'caSamples', 'lutId', 'lutIntensity', 'toneCurves', 'levels', 'hsl', 'selc', "
              "'vibrance', 'gradientMap', 'splitTone', 'channelMixer', 'blackWhite', 'calibration', 'colorOverlay', "
              "'lookId', 'lookBase']\n"
              "float True {'gS': 0.4} dict_keys(['s', 'm', 'h', 'strength', 'balance', 'gLum'])\n");
}

}  // namespace
}  // namespace vd
