/*
 * Exercises the JSON form of the layer effects through the registry that picks a reader by the
 * "type" key. Effects are read from literal text, then inspected as their concrete kind or written
 * again and compared. How strictly a bad value is treated depends on the kind and the key: it may
 * throw, be clamped or fall back to a default. Older forms are still read, but are not written
 * again.
 */
#include "layers/effects/contour/contour_preset.h"
#include "layers/effects/effect_registry.h"
#include "support/python_runner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace vd {
namespace {

// The member names of a map in their written order.
std::vector<std::string> keysOf(const Json& json) {
    // Json keeps members in insertion order, so this list shows the order in which a writer added
    // them.
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    return keys;
}

// The registry is static while SetUp runs before each test, so registering again must not add
// entries; the order test expects exactly ten names.
class LayerEffectJson : public ::testing::Test {
  protected:
    void SetUp() override { registerAllEffectJson(); }
    static LayerEffect read(const char* text) { return EffectRegistry::fromJson(Json::parse(text)); }
    template <typename E>
    static E readAs(const char* text) {
        // The text goes into the failure message to show which input gave the wrong kind. The
        // result is returned by value because get() points into this local effect.
        const LayerEffect effect = read(text);
        EXPECT_TRUE(effect.get<E>()) << text;
        return *effect.get<E>();
    }
};

TEST_F(LayerEffectJson, RegistersTheTenKindsInTheirFixedOrder) {
    EXPECT_EQ(EffectRegistry::registeredTypes(),
              (std::vector<std::string>{"drop_shadow", "outer_glow", "inner_shadow", "inner_glow", "stroke",
                                        "color_overlay", "bevel_emboss", "reflection", "extrude", "satin"}));
}

TEST_F(LayerEffectJson, RefusesUnknownAndMissingTypes) {
    // Returns the error text, or "no error" when reading succeeds. Only std::invalid_argument is
    // caught, so a JSON library exception escaping the reader would fail the test instead of
    // passing as a refusal.
    const auto message = [](const char* text) -> std::string {
        try {
            EffectRegistry::fromJson(Json::parse(text));
        } catch (const std::invalid_argument& error) {
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(message(R"({"type":"glowz","id":"a"})"), "Unknown effect type: glowz");
    // A missing type is reported as null. For a type that is a number, the next check fixes only
    // that reading fails, not the wording.
    EXPECT_EQ(message(R"({"id":"a"})"), "Unknown effect type: null");
    EXPECT_NE(message(R"({"type":3,"id":"a"})"), "no error");
    EXPECT_NE(message(R"({"type":"stroke"})"), "no error");         // no id
    EXPECT_NE(message(R"({"type":"stroke","id":7})"), "no error");  // id not a string
    EXPECT_NE(message(R"({"type":"stroke","id":"a","width":"x"})"), "no error");
    EXPECT_EQ(message(R"({"type":"stroke","id":"a","blur":"x"})"), "no error") << "keys of other kinds are ignored";
}

// Each written form reads back to the same value and writes the same text again.
TEST_F(LayerEffectJson, WrittenFormsReadBackUnchanged) {
    // Optional keys appear only where they hold something: the outer glow has a contour and range,
    // the inner glow has neither. A writer that added defaults there would break the key
    // comparison.
    const char* const examples[] = {
        R"({"type":"drop_shadow","id":"e1","isEnabled":true,"opacity":1.0,"blendMode":3,)"
        R"("fillStyle":{"type":"solid","color":3422552064},"offsetDx":0.0,"offsetDy":4.0,"blur":8.0,)"
        R"("spread":0.0})",
        R"({"type":"inner_shadow","id":"e2","isEnabled":false,"opacity":0.4,"blendMode":24,)"
        R"("fillStyle":{"type":"solid","color":4278190080},"offsetDx":-1.5,"offsetDy":2.0,)"
        R"("useGlobalLight":true,"blur":6.0,"choke":1.0})",
        R"({"type":"outer_glow","id":"e3","isEnabled":true,"opacity":1.0,"blendMode":14,)"
        R"("fillStyle":{"type":"solid","color":3439329279},"blur":16.0,"spread":2.0,"contour":{"pts":[0.0,0.0,)"
        R"(0.5,1.0,1.0,0.0],"c":[1],"id":"cone"},"contourAntiAliased":true,"range":0.7})",
        R"({"type":"inner_glow","id":"e4","isEnabled":true,"opacity":1.0,"blendMode":3,)"
        R"("fillStyle":{"type":"solid","color":3439329279},"blur":12.0,"choke":0.0,"source":"center"})",
        R"({"type":"stroke","id":"e5","isEnabled":true,"opacity":1.0,"blendMode":3,"fillStyle":{"type":"solid",)"
        R"("color":4278190080},"width":3.0,"position":"outside","dashStyle":"dotted","dashLength":0.5,)"
        R"("dashGap":4.0,"offset":-5.0})",
        R"({"type":"color_overlay","id":"e6","isEnabled":true,"opacity":0.5,"blendMode":15,)"
        R"("fillStyle":{"type":"solid","color":4285291751}})",
        R"({"type":"bevel_emboss","id":"e7","isEnabled":true,"opacity":1.0,"blendMode":3,"style":"pillow",)"
        R"("technique":"chiselSoft","depthPercent":250.0,"direction":"down","size":7.5,"soften":2.0,)"
        R"("angle":2.0943951023931953,"altitude":40.0,"useGlobalLight":false,"glossAntiAliased":true,)"
        R"("glossFromLight":true,"glossContour":{"pts":[0.0,0.0,0.5,0.36,1.0,1.0],"id":"soft_slope"},)"
        R"("contour":{"enabled":true,"contour":{"pts":[0.0,0.0,0.5,1.0,1.0,0.0],"id":"bell"},)"
        R"("antiAliased":true,"range":0.3},"texture":{"enabled":true,"pattern":"user:ff","scale":50.0,)"
        R"("depth":-20.0,"offset":[1.0,2.0]},"highlightFill":{"type":"solid","color":4294967295},)"
        R"("shadowFill":{"type":"solid","color":4278190080},"highlightBlend":"extended:linearBurn",)"
        R"("shadowBlend":"native:multiply","highlightOpacity":0.75,"shadowOpacity":0.5})",
        R"({"type":"reflection","id":"e8","isEnabled":true,"opacity":0.5,"blendMode":3,"gap":4.0,"length":0.6,)"
        R"("style":"water","waterline":1.0,"ripple":12.0,"wavelength":40.0,"blur":2.0,"tint":4294901760,)"
        R"("tintAmount":0.25,"seed":7,"perspective":-0.5,"stretch":1.5,"skew":10.0,"waterlineAngle":-3.0})",
        R"({"type":"extrude","id":"e9","isEnabled":true,"opacity":1.0,"blendMode":3,)"
        R"("fillStyle":{"type":"solid","color":4279511130},"depth":24.0,"directionDeg":90.0,"shade":0.35})",
        R"({"type":"satin","id":"e10","isEnabled":true,"opacity":0.5,"blendMode":24,)"
        R"("fillStyle":{"type":"solid","color":4278190080},"angleDeg":19.0,"distance":11.0,"size":14.0,)"
        R"("contour":{"pts":[0.0,0.0,0.32,0.12,0.5,1.0,0.68,0.12,1.0,0.0],"id":"ring"},"invert":false})",
    };
    for (const char* text : examples) {
        const LayerEffect effect = read(text);
        // Same members in the same order; the fill's own members are compared by content.
        EXPECT_EQ(keysOf(effect.toJson()), keysOf(Json::parse(text))) << text;
        // Plain nlohmann::json sorts its keys, so this comparison ignores member order at every
        // depth and checks values alone.
        EXPECT_EQ(nlohmann::json(effect.toJson()), nlohmann::json::parse(text)) << text;
        // Reading the effect's own output covers the other direction. The hash is compared too,
        // since equal effects must hash alike.
        const LayerEffect again = EffectRegistry::fromJson(effect.toJson());
        EXPECT_EQ(again, effect) << text;
        EXPECT_EQ(again.hash(), effect.hash()) << text;
    }
}

TEST_F(LayerEffectJson, MinimalDropShadowTakesEveryDefaultInKeyOrder) {
    const LayerEffect effect = read(R"({"type":"drop_shadow","id":"e1"})");
    const auto* shadow = effect.get<DropShadowEffect>();
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_TRUE(shadow);
    EXPECT_EQ(*shadow, DropShadowEffect{.id = "e1"});
    // Python's json keeps the member order of the text: the writer's order is what it sees.
    const std::string keys =
        test::runPython("import json,sys; print(','.join(json.load(sys.stdin).keys()))", effect.toJson().dump());
    // Python's print ends the line, hence the newline in the expected text.
    EXPECT_EQ(keys, "type,id,isEnabled,opacity,blendMode,fillStyle,offsetDx,offsetDy,blur,spread\n");
}

TEST_F(LayerEffectJson, ReadsTheLegacyColourButNeverWritesIt) {
    // The old key holds a bare ARGB number, and 4278190335 is 0xFF0000FF, opaque blue. It becomes
    // a solid fill.
    const LayerEffect effect = read(R"({"type":"color_overlay","id":"o","color":4278190335})");
    EXPECT_EQ(readAs<ColorOverlayEffect>(R"({"type":"color_overlay","id":"o","color":4278190335})").fillStyle,
              FillStyle(SolidFill{0xFF0000FFu}));
    // contains() looks at the top level only. The colour is still written, but inside fillStyle.
    EXPECT_FALSE(effect.toJson().contains("color"));
    // The extrude does not know the old key.
    EXPECT_EQ(readAs<ExtrudeEffect>(R"({"type":"extrude","id":"x","color":4278190335})").fillStyle(),
              FillStyle(SolidFill{0xFF14285Au}));
}

TEST_F(LayerEffectJson, BlendIndexIsStrictClampedOrTolerantPerKind) {
    // Satin clamps the index to the ends of the list: 40 becomes the last mode, luminosity, and -2
    // the first, clear.
    EXPECT_EQ(read(R"({"type":"satin","id":"s","blendMode":40})").blendMode(), BlendMode::luminosity);
    EXPECT_EQ(read(R"({"type":"satin","id":"s","blendMode":-2})").blendMode(), BlendMode::clear);
    // Stroke refuses both an index past the end and a fraction; nothing is rounded or clamped.
    EXPECT_THROW(read(R"({"type":"stroke","id":"s","blendMode":40})"), std::invalid_argument);
    EXPECT_THROW(read(R"({"type":"stroke","id":"s","blendMode":3.5})"), std::invalid_argument);
    // Bevel never fails on this key here: a bad index or a text gives srcOver.
    EXPECT_EQ(read(R"({"type":"bevel_emboss","id":"b","blendMode":40})").blendMode(), BlendMode::srcOver);
    EXPECT_EQ(read(R"({"type":"bevel_emboss","id":"b","blendMode":"x"})").blendMode(), BlendMode::srcOver);
    // 28 is the highest valid index, the boundary that the stricter kinds must still accept.
    EXPECT_EQ(read(R"({"type":"drop_shadow","id":"d","blendMode":28})").blendMode(), BlendMode::luminosity);
}

TEST_F(LayerEffectJson, StrokeDashAndEnumRules) {
    // The extra keys start with their own comma, so an empty text yields the minimal stroke.
    const auto stroke = [&](const char* extra) {
        return readAs<StrokeEffect>((std::string(R"({"type":"stroke","id":"s")") + extra + "}").c_str());
    };
    // A positive length below 0.5 is raised to 0.5, whereas text gives 0, the default. Negative
    // gaps end at 0 and offsets stop at 200.
    EXPECT_EQ(stroke(R"(,"dashLength":0.2)").dashLength, 0.5);
    EXPECT_EQ(stroke(R"(,"dashLength":"long")").dashLength, 0.0);
    EXPECT_EQ(stroke(R"(,"dashGap":-3)").dashGap, 0.0);
    // An unknown style name falls back to solid, but a style that is not text throws, as checked
    // below.
    EXPECT_EQ(stroke(R"(,"dashStyle":"wavy")").dashStyle, StrokeDashStyle::solid);
    EXPECT_EQ(stroke(R"(,"offset":900)").offset, 200.0);
    EXPECT_THROW(stroke(R"(,"position":3)"), std::invalid_argument);
    EXPECT_THROW(stroke(R"(,"dashStyle":1)"), std::invalid_argument);
    // Written unchanged, read back as 0.5.
    EXPECT_EQ(stroke("")
                  .copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, 0.2)
                  .toJson()["dashLength"],
              0.2);
}

TEST_F(LayerEffectJson, GlowContourKeys) {
    const auto glow = [&](const char* extra) {
        return readAs<InnerGlowEffect>((std::string(R"({"type":"inner_glow","id":"g")") + extra + "}").c_str());
    };
    EXPECT_EQ(glow(R"(,"range":5)").range, 1.0);
    EXPECT_EQ(glow(R"(,"range":"far")").range, 0.5);
    // Names are matched with their case, so "CENTER" is unknown and the source falls back to edge.
    EXPECT_EQ(glow(R"(,"source":"CENTER")").source, GlowSource::edge);
    EXPECT_EQ(glow(R"(,"contour":"cone")").contour, contourPresetById("cone")->contour);
    // A range other than the default is enough for hasContour(), even with no contour given.
    EXPECT_TRUE(glow(R"(,"range":0.7)").hasContour());
    // A linear contour paints like none and is not written; the satin never writes a range.
    const SatinEffect satin =
        SatinEffect{.id = "s"}.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt, EffectContour::linear());
    EXPECT_FALSE(satin.toJson().contains("contour"));
    EXPECT_FALSE(satin.toJson().contains("range"));
}

TEST_F(LayerEffectJson, ReflectionTolerantAndTruncatedKeys) {
    // A style that is not text gives mirror, and a stretch of 5 is cut to 2. Fractions are
    // truncated toward zero: the tint loses its .7 to become 0xFFFF0000, and the seed -3.9 becomes
    // -3, not -4. The missing opacity is 0.5 for this kind.
    const auto reflection = readAs<ReflectionEffect>(
        R"({"type":"reflection","id":"r","style":7,"stretch":5,"tint":4294901760.7,"seed":-3.9})");
    EXPECT_EQ(reflection.style, ReflectionStyle::mirror);
    EXPECT_EQ(reflection.stretch, 2.0);
    EXPECT_EQ(reflection.tint, 0xFFFF0000u);
    EXPECT_EQ(reflection.seed, -3);
    EXPECT_EQ(reflection.opacity, 0.5);
}

TEST_F(LayerEffectJson, BevelBlendChoices) {
    // The value is pasted in as raw JSON, so texts must bring their own quotes, while a bare 5 is
    // a number.
    const auto highlight = [&](const char* value) {
        return readAs<BevelEmbossEffect>(
                   (std::string(R"({"type":"bevel_emboss","id":"b","highlightBlend":)") + value + "}").c_str())
            .highlightBlend;
    };
    EXPECT_EQ(highlight(R"("extended:linearBurn")"), BlendChoice(ExtendedBlend{ExtendedBlendMode::linearBurn}));
    EXPECT_EQ(highlight(R"("native:overlay")"), BlendChoice(NativeBlend{BlendMode::overlay}));
    // The prefix and the mode name must both match exactly, case included. Otherwise the highlight
    // takes its default, native screen.
    for (const char* fallback : {R"("native:Overlay")", R"("native:")", R"("other:screen")", R"("native:screen:x")",
                                 R"("extended:nope")", R"("screen")", "5"})
        EXPECT_EQ(highlight(fallback), BlendChoice(NativeBlend{BlendMode::screen})) << fallback;
}

// A bevel without keys of the current form is taken as the older one, and its fill alpha is folded
// into the opacities. In the last check "style" marks the current form, so a fill with alpha 0
// leaves the highlight opacity at 0.75.
TEST_F(LayerEffectJson, MigratesTheOlderBevel) {
    const auto bevel = readAs<BevelEmbossEffect>(
        R"({"type":"bevel_emboss","id":"b","opacity":0.5,"blendMode":15,)"
        R"("highlightFill":{"type":"solid","color":2164260863},"shadowFill":{"type":"solid","color":1073741824}})");
    // The fills come out opaque because their alpha moves into the opacities checked next.
    EXPECT_EQ(bevel.highlightFill, FillStyle(SolidFill{0xFFFFFFFFu}));
    EXPECT_EQ(bevel.shadowFill, FillStyle(SolidFill{0xFF000000u}));
    // Fill alpha times effect opacity: 0x80 is 128 / 255 = 0.502, times 0.5 is 0.251. The shadow's
    // 0x40 gives 0.251 * 0.5 = 0.125.
    EXPECT_NEAR(bevel.highlightOpacity, 0.251, 1e-3);
    EXPECT_NEAR(bevel.shadowOpacity, 0.125, 1e-3);
    // The effect's single blend mode, index 15 or overlay, goes to both the highlight and the
    // shadow.
    EXPECT_EQ(bevel.highlightBlend, BlendChoice(NativeBlend{BlendMode::overlay}));
    EXPECT_EQ(bevel.shadowBlend, BlendChoice(NativeBlend{BlendMode::overlay}));
    // Opacity and blend mode are reset because they now live in the highlight and shadow; keeping
    // them would apply them twice.
    EXPECT_EQ(bevel.opacity, 1.0);
    EXPECT_EQ(bevel.blendMode, BlendMode::srcOver);
    EXPECT_EQ(bevel.altitude, 30.0);
    EXPECT_EQ(bevel.soften, 4.0);
    // The angle is in radians: 3 pi / 4 is 135 degrees.
    EXPECT_EQ(bevel.angle, 3 * std::numbers::pi / 4);
    EXPECT_FALSE(bevel.useGlobalLight);

    // A number is not a fill, yet the key does not make reading fail. With no opacity given, the
    // older form's own 0.8 and 0.6 come through unscaled.
    const auto plain = readAs<BevelEmbossEffect>(R"({"type":"bevel_emboss","id":"b","highlightFill":1})");
    EXPECT_NEAR(plain.highlightOpacity, 0.8, 1e-12);
    EXPECT_NEAR(plain.shadowOpacity, 0.6, 1e-12);

    // With a key of the current form it is read as the current form.
    EXPECT_EQ(readAs<BevelEmbossEffect>(
                  R"({"type":"bevel_emboss","id":"b","style":"emboss","highlightFill":{"type":"solid","color":0}})")
                  .highlightOpacity,
              0.75);
}

}  // namespace
}  // namespace vd
