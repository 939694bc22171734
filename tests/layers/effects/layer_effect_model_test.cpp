/*
 * Tests the effect values themselves, without JSON: scaling, copying with changes, clamping,
 * clearing optional members and the enum texts. Effects are values, so scaledBy and copyWith
 * return new ones that are compared with the source. Some checks use the concrete kinds, others
 * the LayerEffect wrapper that forwards to whichever kind it holds.
 */
#include "layers/effects/contour/contour_preset.h"
#include "layers/effects/layer_effect.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(LayerEffectModel, ScaledByMultipliesOnlyPixelMembers) {
    // 300 * 2 would be 600, but the extrude limits its depth to 400 even when scaling.
    EXPECT_EQ(ExtrudeEffect("x", true, 1, BlendMode::srcOver, SolidFill{0}, 300).scaledBy(2).depth(), 400.0);
    // Width and offset double, with the offset keeping its sign. A dash length of 0 must stay 0
    // and not be raised to a minimum.
    const StrokeEffect stroke = StrokeEffect{.id = "s", .width = 3, .dashLength = 0, .offset = -5}.scaledBy(2);
    EXPECT_EQ(stroke.width, 6.0);
    EXPECT_EQ(stroke.dashLength, 0.0);
    EXPECT_EQ(stroke.offset, -10.0);
    const DropShadowEffect shadow = DropShadowEffect{.id = "d", .opacity = 0.3}.scaledBy(1.5);
    // These come from the defaults: an offset of (0, 4) and a blur of 8, times 1.5. Opacity is a
    // ratio and stays as it was.
    EXPECT_EQ(shadow.offset, (EffectOffset{0, 6}));
    EXPECT_EQ(shadow.blur, 12.0);
    EXPECT_EQ(shadow.opacity, 0.3);
    const ColorOverlayEffect overlay{.id = "o"};
    EXPECT_EQ(LayerEffect(overlay).scaledBy(3), LayerEffect(overlay));
    const BevelEmbossEffect bevel{.id = "b", .size = 4, .soften = 1, .texture = BevelTexture{.pattern = "p"}};
    const BevelEmbossEffect scaled = bevel.scaledBy(2);
    EXPECT_EQ(scaled.size, 8.0);
    EXPECT_EQ(scaled.soften, 2.0);
    // Scaling reaches into the nested texture, whose default scale of 100 becomes 200. The
    // altitude is an angle and does not change.
    EXPECT_EQ(scaled.texture->scale, 200.0);
    EXPECT_EQ(scaled.altitude, 30.0);
    const InnerGlowEffect glow{.id = "g", .source = GlowSource::center};
    EXPECT_EQ(glow.scaledBy(2).source, GlowSource::center);
    EXPECT_EQ(glow.copyWith(false).source, GlowSource::center);
}

TEST(LayerEffectModel, CopyWithKeepsTheIdAndTheRest) {
    const LayerEffect effects[] = {DropShadowEffect{.id = "1"},  OuterGlowEffect{.id = "2"},
                                   InnerShadowEffect{.id = "3"}, InnerGlowEffect{.id = "4"},
                                   StrokeEffect{.id = "5"},      ColorOverlayEffect{.id = "6"},
                                   BevelEmbossEffect{.id = "7"}, ReflectionEffect{.id = "8"},
                                   ExtrudeEffect("9"),           SatinEffect{.id = "10"}};
    for (const LayerEffect& effect : effects) {
        // 0.3 must differ from the default opacity of every kind listed, or the final inequality
        // would fail.
        const LayerEffect copy = effect.copyWith(std::nullopt, 0.3);
        EXPECT_EQ(copy.id(), effect.id());
        EXPECT_EQ(copy.opacity(), 0.3);
        // Putting the old opacity back must restore equality, which shows that copying lost no
        // other member.
        EXPECT_EQ(copy.copyWith(std::nullopt, effect.opacity()), effect) << effect.type();
        EXPECT_NE(copy, effect);
    }
}

TEST(LayerEffectModel, ClampsOnlyWhereTheKindGuardsThem) {
    // The extrude clamps in its constructor and in copyWith, here a depth of 500 to 400 and a
    // shade of -1 to 0. The satin stores a distance of 500 as given.
    EXPECT_EQ(ExtrudeEffect("x").copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 500).depth(), 400.0);
    EXPECT_EQ(ExtrudeEffect("x", true, 1, BlendMode::srcOver, SolidFill{0}, 24, 90, -1).shade(), 0.0);
    EXPECT_EQ(SatinEffect{.id = "s"}
                  .copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 500)
                  .distance,
              500.0);
}

TEST(LayerEffectModel, ClearFlagsResetOptionalMembers) {
    const EffectContour cone = contourPresetById("cone")->contour;
    const OuterGlowEffect glow = OuterGlowEffect{.id = "g", .contour = cone};
    // An empty argument means "keep", so it cannot also mean "remove". A separate flag at the end
    // of the list does that, and the arguments before it must be counted exactly.
    EXPECT_FALSE(glow.copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, true).contour);
    const ReflectionEffect tinted{.id = "r", .tint = 0xFF00FF00u};
    EXPECT_FALSE(tinted.copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, true).tint);
    const BevelEmbossEffect bevel{
        .id = "b", .glossContour = cone, .contour = BevelContour(), .texture = BevelTexture{.pattern = "p"}};
    // The last three flags clear the gloss contour, the contour and the texture. Equality with a
    // bare bevel shows that the other members stayed at their defaults.
    const BevelEmbossEffect cleared = bevel.copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                                     {}, {}, {}, {}, {}, {}, true, true, true);
    EXPECT_EQ(cleared, BevelEmbossEffect{.id = "b"});
}

TEST(LayerEffectModel, CategoriesAndEnumTexts) {
    EXPECT_EQ(LayerEffect(StrokeEffect{.id = "s"}).category(), EffectCategory::border);
    EXPECT_EQ(LayerEffect(ColorOverlayEffect{.id = "c"}).category(), EffectCategory::fill);
    EXPECT_EQ(LayerEffect(ExtrudeEffect("e")).category(), EffectCategory::outer);
    EXPECT_EQ(LayerEffect(SatinEffect{.id = "s"}).category(), EffectCategory::inner);
    EXPECT_EQ(enumToString(BevelStyle::pillow), "BevelStyle.pillow");
    // The lookup is case-sensitive and gives an empty result for an unknown name.
    EXPECT_EQ(enumFromName<BevelTechnique>("chiselHard"), BevelTechnique::chiselHard);
    EXPECT_FALSE(enumFromName<BevelTechnique>("ChiselHard"));
    // An offset of 1 is enough to need the traced edge; the default stroke does without it.
    EXPECT_TRUE((StrokeEffect{.id = "s", .offset = 1}.usesTracedEdge()));
    EXPECT_FALSE(StrokeEffect{.id = "s"}.usesTracedEdge());
}

}  // namespace
}  // namespace vd
