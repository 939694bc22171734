// Blending options and the global light: defaults left out of JSON, lenient and strict
// reading as the form gives, and the light's normalisation.
#include "layers/base/layer_blending.h"
#include "layers/base/global_light.h"
#include "layers/extended_blend/extended_blend_mode.h"
#include "core/json/layer_read_error.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

Json parse(const char* text) {
    return Json::parse(text);
}

TEST(LayerBlendingJson, WritesOnlyWhatDiffersAndReadsBackEqual) {
    EXPECT_EQ(LayerBlending{}.toJson().dump(), "{}");
    const LayerBlending deep = LayerBlending::fromJson(parse(R"({"knockout":"deep"})"));
    EXPECT_EQ(deep.knockout, Knockout::deep);
    EXPECT_EQ(deep.toJson().dump(), R"({"knockout":"deep"})");

    const LayerBlending all{true,
                            BlendIf{BlendIfChannel::red, {0, 20, 255, 255}, {}},
                            ChannelMask{true, false, true},
                            Knockout::shallow,
                            false,
                            7};
    EXPECT_EQ(all.toJson().dump(), R"({"maskHidesEffects":true,"knockout":"shallow","blendClippedAsGroup":false,)"
                                   R"("blendIf":{"channel":"red","current":[0,20,255,255]},"channels":{"g":false},)"
                                   R"("dissolveSeed":7})");
    EXPECT_EQ(LayerBlending::fromJson(Json::parse(all.toJson().dump())), all);
    EXPECT_EQ(LayerBlending::fromJson(all.toJson()).hash(), all.hash());
    EXPECT_TRUE(all.blendIf.isActive());
    EXPECT_EQ(all.blendIf.shaderChannel(), 1);
    EXPECT_EQ(BlendIf{}.shaderChannel(), -1);
}

TEST(LayerBlendingJson, LenientOnNamesStrictOnTypes) {
    EXPECT_EQ(LayerBlending::fromJson(parse(R"({"knockout":"medium"})")).knockout, Knockout::none);
    EXPECT_EQ(LayerBlending::fromJson(parse(R"({"channels":{"g":false}})")).channels, (ChannelMask{true, false, true}));
    EXPECT_EQ(BlendIf::fromJson(parse(R"({"channel":"alpha","current":[0.9,10.7,250,255]})")),
              (BlendIf{BlendIfChannel::gray, {0, 10, 250, 255}, {}}));
    EXPECT_EQ(BlendIfRange::fromJson(parse("[-0.5,1,2,3,99]")), (BlendIfRange{0, 1, 2, 3}));

    const char* typeErrors[] = {
        R"({"maskHidesEffects":"yes"})", R"({"dissolveSeed":1.5})",        R"({"blendIf":[1]})",
        R"({"channels":{"r":0}})",       R"({"blendIf":{"current":"x"}})", R"({"blendIf":{"under":[0,"a",1,2]}})",
    };
    for (const char* text : typeErrors) EXPECT_THROW(LayerBlending::fromJson(parse(text)), LayerTypeError) << text;
    EXPECT_THROW(BlendIfRange::fromJson(parse("[0,0,255]")), LayerIndexError);
}

TEST(GlobalLight, NormalisesTheAngleClampsTheAltitudeAndNeverFails) {
    struct Case {
        const char* json;
        double angle, altitude;
    };
    const Case cases[] = {
        {R"({"angle":540,"altitude":120})", 180, 90},
        {R"({"angle":-190})", 170, 30},
        {R"([1,2])", 120, 30},
        {R"({"angle":"up","altitude":-4})", 120, 0},
        {R"({"angle":-180})", 180, 30},
        {R"({"angle":720.5})", 0.5, 30},
        {R"(null)", 120, 30},
    };
    for (const Case& c : cases) {
        const GlobalLight light = GlobalLight::fromJson(parse(c.json));
        EXPECT_EQ(light.angle, c.angle) << c.json;
        EXPECT_EQ(light.altitude, c.altitude) << c.json;
    }
    EXPECT_TRUE(GlobalLight{}.isStandard());
    EXPECT_EQ(GlobalLight{}.toJson().dump(), R"({"angle":120.0,"altitude":30.0})");
    EXPECT_EQ(GlobalLight{}.toString(), "GlobalLight(120.0 deg, 30.0 deg)");
    EXPECT_THROW(GlobalLight{}.copyWith(std::nan("")), std::invalid_argument);

    GlobalLightScope::setCurrent(GlobalLight{45, 10});
    EXPECT_EQ(GlobalLightScope::current(), (GlobalLight{45, 10}));
    GlobalLightScope::setCurrent(GlobalLight{});
}

TEST(ExtendedBlendMode, NamesLabelsAndShaderCodes) {
    EXPECT_EQ(extendedBlendModeFromName("hardMix"), ExtendedBlendMode::hardMix);
    EXPECT_FALSE(extendedBlendModeFromName("HardMix"));
    EXPECT_EQ(extendedBlendModeLabel(ExtendedBlendMode::linearDodge), "Linear Dodge (Add)");
    EXPECT_EQ(extendedBlendModeText(ExtendedBlendMode::hardMix), "ExtendedBlendMode.hardMix");
    EXPECT_LT(extendedBlendModeShaderCode(ExtendedBlendMode::dissolve), 0);
    EXPECT_EQ(knockoutText(Knockout::deep), "Knockout.deep");
    EXPECT_EQ(blendIfChannelText(BlendIfChannel::red), "BlendIfChannel.red");
}

}  // namespace
}  // namespace vd
