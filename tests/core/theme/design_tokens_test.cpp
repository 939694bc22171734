/*
 * Pins the colours, opacities and shadows that the design tokens and light effects derive from a
 * palette, and the splitting of text around the brand word. Colours are 0xAARRGGBB integers, so a
 * shift by 24 leaves the alpha. The functions are called with a palette and plain arguments, and
 * most checks use the dark and light themes; rules that must hold for every theme loop over
 * appThemeOptions().
 */
#include "core/graphics/hsl_color.h"
#include "core/graphics/relative_luminance.h"
#include "core/theme/app_theme_option.h"
#include "core/theme/brand_typography.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "core/theme/tessaryn_light_fx.h"
#include "framework/values/argb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace vd {
namespace {

// Returns a reference into the option itself, so comparisons follow the theme's own values when
// they are edited.
const TessarynPalette& dark() {
    return appThemeOption(AppThemeId::dark).palette;
}
const TessarynPalette& light() {
    return appThemeOption(AppThemeId::light).palette;
}

TEST(DesignTokens, CardsAndInputsTakeTheirColoursByBrightness) {
    const BoxDecoration darkCard = TessarynDesignTokens::cardDecorationOf(dark());
    EXPECT_EQ(darkCard.color, dark().surface);
    EXPECT_EQ(darkCard.borderColor, dark().border);
    EXPECT_EQ(darkCard.borderRadius, 12.0);
    // A dark card is set off by surface and border alone; the light one below adds a single soft
    // shadow.
    EXPECT_TRUE(darkCard.shadows.empty());
    const BoxDecoration lightCard = TessarynDesignTokens::cardDecorationOf(light());
    EXPECT_EQ(lightCard.color, light().backgroundDeep);
    EXPECT_EQ(lightCard.shadows, (std::vector<BoxShadow>{{0x0F000000, QPointF(0, 1), 3.0, 0.0}}));
    EXPECT_EQ(TessarynDesignTokens::panelBackgroundOf(dark()), 0xF20B0B10u);
    // With both flags set the pressed background wins. On the light theme the first flag alone
    // gives surface and neither gives backgroundDeep.
    EXPECT_EQ(TessarynDesignTokens::outlineFillOf(dark(), true, true),
              TessarynDesignTokens::inputPressedBackgroundOf(dark()));
    EXPECT_EQ(TessarynDesignTokens::outlineFillOf(light(), true, false), light().surface);
    EXPECT_EQ(TessarynDesignTokens::outlineFillOf(light(), false, false), light().backgroundDeep);
    EXPECT_EQ(TessarynDesignTokens::selectedBorderOf(dark()), 0x8C8B5CF6u);  // 0.55
    EXPECT_EQ(TessarynDesignTokens::propertyGroupLabelStyleOf(dark()).letterSpacing, 1.5);
}

TEST(DesignTokens, InputsSelectionAndPropertyLabels) {
    EXPECT_EQ(TessarynDesignTokens::inputDecorationOf(dark()),
              (BoxDecoration{dark().background, dark().border, 8.0, {}, std::nullopt}));
    EXPECT_EQ(TessarynDesignTokens::inputDecorationOf(light()),
              (BoxDecoration{light().backgroundDeep, light().border, 8.0, {}, std::nullopt}));
    // Opacity becomes a rounded byte: 0.10 x 255 = 25.5 -> 26 = 0x1A, where cutting off would give
    // 0x19.
    EXPECT_EQ(TessarynDesignTokens::selectedBackgroundOf(dark()), 0x1A8B5CF6u);  // the accent at 0.10
    const ThemeTextStyle label = TessarynDesignTokens::propertyLabelStyleOf(light());
    EXPECT_EQ(label.color, light().textSecondary);
    EXPECT_EQ(label.fontSize, 12.0);
    EXPECT_EQ(label.fontWeight, 500);
    EXPECT_FALSE(label.letterSpacing);
}

TEST(LightFx, RimAndFillAlphasByLevelAndBrightness) {
    struct Case {
        GlowLevel level;
        uint32_t darkAlpha, lightAlpha;
    };
    // The alphas match rounded opacities: 0.30 x 255 = 76.5 -> 77 and 0.85 x 255 = 216.75 -> 217.
    // At each level the light theme's rim is denser than the dark one's.
    for (const Case& c :
         {Case{GlowLevel::hover, 77, 102}, Case{GlowLevel::selected, 140, 179}, Case{GlowLevel::engaged, 217, 255}}) {
        EXPECT_EQ(TessarynLightFx::rimColorOf(dark(), c.level) >> 24, c.darkAlpha);
        EXPECT_EQ(TessarynLightFx::rimColorOf(light(), c.level) >> 24, c.lightAlpha);
    }
    // The given colour replaces the RGB part, while the level still sets the alpha: 217 = 0xD9.
    EXPECT_EQ(TessarynLightFx::rimColorOf(dark(), GlowLevel::engaged, 0xFF00FF00), 0xD900FF00u);
    // The hover fill is tinted with textFaint, not with the accent.
    EXPECT_EQ(TessarynLightFx::fillColorOf(dark(), GlowLevel::hover), (dark().textFaint & 0x00FFFFFFu) | (46u << 24));
}

TEST(LightFx, LitSurfaceIsTransparentWithoutALevelAndOpaqueWithOne) {
    for (const AppThemeOption& option : appThemeOptions()) {
        EXPECT_EQ(TessarynLightFx::litSurfaceOf(option.palette, std::nullopt), 0u);
        // A lit surface is already blended over its base, so it must come out opaque or whatever
        // lies beneath would show through.
        for (GlowLevel level : {GlowLevel::hover, GlowLevel::selected, GlowLevel::engaged})
            EXPECT_EQ(TessarynLightFx::litSurfaceOf(option.palette, level) >> 24, 0xFFu);
    }
    // Dark engaged: 24 % of the accent (alpha 61) over the border, rounded per channel:
    // 0x24 + (0x8B - 0x24) x 61/255 = 60.6 -> 0x3D, 49.4 -> 0x31, 93.1 -> 0x5D.
    EXPECT_EQ(TessarynLightFx::litSurfaceOf(dark(), GlowLevel::engaged), 0xFF3D315Du);
}

TEST(LightFx, BloomAndEmissiveDecorations) {
    // Hover casts no glow; the shadow appears with the stronger levels checked below.
    EXPECT_TRUE(TessarynLightFx::bloomOf(dark(), GlowLevel::hover).empty());
    EXPECT_EQ(TessarynLightFx::bloomOf(light(), GlowLevel::engaged),
              (std::vector<BoxShadow>{{0x618B5CF6, QPointF(0, 3), 14.0, -2.0}}));
    // A given tint works here as for the rim: its RGB is kept and the level supplies alpha 0x38.
    EXPECT_EQ(TessarynLightFx::bloomOf(dark(), GlowLevel::selected, 0xFF112233),
              (std::vector<BoxShadow>{{0x38112233, QPointF(0, 0), 10.0, -3.0}}));

    // Without a level nothing is drawn, but the radius is kept, so the shape does not depend on
    // the lit state.
    const BoxDecoration none = TessarynLightFx::emissiveOf(dark(), std::nullopt, 6.0);
    EXPECT_EQ(none.color, 0u);
    EXPECT_EQ(none.borderColor, 0u);
    EXPECT_TRUE(none.shadows.empty());
    EXPECT_EQ(none.borderRadius, 6.0);
    const BoxDecoration hover = TessarynLightFx::emissiveOf(dark(), GlowLevel::hover, 6.0);
    EXPECT_EQ(hover.color, TessarynLightFx::fillColorOf(dark(), GlowLevel::hover));
    EXPECT_TRUE(hover.shadows.empty());
    // The last argument replaces the fill only; the rim still comes from palette and level, and
    // the glow stays.
    const BoxDecoration given = TessarynLightFx::emissiveOf(dark(), GlowLevel::engaged, 4.0, 0xFF010203);
    EXPECT_EQ(given.color, 0xFF010203u);
    EXPECT_EQ(given.borderColor, TessarynLightFx::rimColorOf(dark(), GlowLevel::engaged));
    EXPECT_EQ(given.shadows.size(), 1u);
}

TEST(LightFx, AccentFillShiftsLightnessWithPressWinningAndClamping) {
    const TessarynPalette& p = dark();
    const double base = HslColor::fromArgb(p.accent).lightness;
    EXPECT_EQ(TessarynLightFx::accentFillOf(p, false, false), p.accent);
    // The tolerance covers rounding to 8-bit channels: lightness is the mean of the highest and
    // lowest channel, so half a step in both moves it by 1/510, about 0.002.
    EXPECT_NEAR(HslColor::fromArgb(TessarynLightFx::accentFillOf(p, true, false)).lightness, base + 0.06, 0.004);
    const uint32_t pressed = TessarynLightFx::accentFillOf(p, true, true);
    EXPECT_NEAR(HslColor::fromArgb(pressed).lightness, base - 0.05, 0.004);
    // Once pressed, the hover flag changes nothing; the two shifts are not added.
    EXPECT_EQ(pressed, TessarynLightFx::accentFillOf(p, false, true));
    // A near-white accent cannot get lighter than white; a black one cannot get darker.
    TessarynPalette whiteAccent = p;
    // Lightness 254/255 = 0.996 plus 0.06 would pass 1 and is held there, giving white. The alpha
    // 0x80 comes through unchanged.
    whiteAccent.accent = 0x80FEFEFE;
    EXPECT_EQ(TessarynLightFx::accentFillOf(whiteAccent, true, false), 0x80FFFFFFu);
    whiteAccent.accent = 0xFF010101;
    // Likewise 1/255 = 0.004 minus 0.05 is held at 0.
    EXPECT_EQ(TessarynLightFx::accentFillOf(whiteAccent, false, true), 0xFF000000u);
}

TEST(LightFx, TopSheenAndCallToAction) {
    const BoxDecoration sheen = TessarynLightFx::topSheenOf(dark(), 10.0, true, false);
    // Stops the test if no gradient is set, because the lines below dereference it.
    ASSERT_TRUE(sheen.gradient);
    EXPECT_FALSE(sheen.color);
    EXPECT_EQ(sheen.gradient->stops, (std::vector<double>{0.0, 0.08, 0.5}));
    EXPECT_EQ(sheen.gradient->colors, (std::vector<uint32_t>{0x80FFFFFF, 0x1AFFFFFF, 0x00FFFFFF}));
    const BoxDecoration pressedSheen = TessarynLightFx::topSheenOf(light(), 10.0, true, true);
    // Then 0.276 x 255 = 70.4 -> 70 = 0x46.
    EXPECT_EQ(pressedSheen.gradient->colors.front(), 0x46FFFFFFu);  // 0.46 x 0.6 = 0.276

    const BoxDecoration rest = TessarynLightFx::ctaOf(light(), false, false, 12.0);
    ASSERT_TRUE(rest.gradient);
    EXPECT_EQ(rest.gradient->colors, light().accentGradientColors);
    EXPECT_EQ(rest.shadows, (std::vector<BoxShadow>{{0x338B5CF6, QPointF(0, 4), 16.0, -4.0}}));
    const BoxDecoration hovered = TessarynLightFx::ctaOf(dark(), true, false, 12.0);
    EXPECT_EQ(hovered.shadows.front().offset, QPointF(0, 5));
    // Colours are compared by index, so hovering must lighten each one and keep their number and
    // order.
    for (std::size_t i = 0; i < hovered.gradient->colors.size(); ++i)
        EXPECT_GT(HslColor::fromArgb(hovered.gradient->colors[i]).lightness,
                  HslColor::fromArgb(dark().accentGradientColors[i]).lightness);
}

// Captions, card headers, units and the close cross read in every theme, over every surface the
// window draws text on, and stay as quiet as that allows: the next step toward textPrimary would
// not be needed.
TEST(DesignTokens, FaintTextReadsAtSmallTextContrastInEveryTheme) {
    for (const AppThemeOption& option : appThemeOptions()) {
        SCOPED_TRACE(option.label);
        const TessarynPalette& p = option.palette;
        const uint32_t faint = TessarynDesignTokens::faintTextOf(p);
        // Gives the contrast on the worst of the six surfaces. 21 is the highest ratio there is,
        // black on white, so it is a neutral start for the minimum.
        const auto lowest = [&p](uint32_t ink) {
            double ratio = 21;
            for (uint32_t surface :
                 {p.backgroundDeep, p.backgroundRaised, p.background, p.surface,
                  TessarynDesignTokens::cardBackgroundOf(p), TessarynDesignTokens::inputBackgroundOf(p)})
                ratio = std::min(ratio, contrastRatio(QColor::fromRgba(ink), QColor::fromRgba(surface)));
            return ratio;
        };
        EXPECT_GE(lowest(faint), 4.5);
        EXPECT_EQ(TessarynDesignTokens::propertyGroupLabelStyleOf(p).color, faint);
        // When the palette's own textFaint already reads well enough it is used as it is, and
        // there is no smaller step to test.
        if (faint != p.textFaint) {
            // Goes a quarter of the way back to textFaint. If that still reached 4.6, the colour
            // had been moved further than the 4.5 limit calls for; the extra 0.1 leaves room for
            // the size of the steps.
            const uint32_t quieter = lerpArgb(faint, p.textFaint, 0.25);
            EXPECT_LT(lowest(quieter), 4.6) << "no darker or lighter than it must be";
        }
    }
}

TEST(BrandSpans, CodebaseWordGetsItsOwnTypeface) {
    ThemeTextStyle plain;
    plain.color = 0xFF000000u;
    plain.fontSize = 13.0;
    // Only the typeface is meant to stand out: the size of the surrounding text carries over.
    const ThemeTextStyle brand = brandStyleFrom(plain);
    EXPECT_EQ(brand.fontFamily, "CalSans");
    EXPECT_EQ(brand.fontSize, 13.0);
    struct Case {
        const char* text;
        std::vector<StyledSpan> spans;
    };
    // Empty text still gives one empty plain span, so callers get at least one. Otherwise no empty
    // spans appear, even between two adjacent brand words, and the match is case-sensitive.
    const Case cases[] = {
        {"", {{"", plain}}},
        {"TessarynTessaryn", {{"Tessaryn", brand}, {"Tessaryn", brand}}},
        {"Made with Tessaryn", {{"Made with ", plain}, {"Tessaryn", brand}}},
        {"Tessaryn Studio", {{"Tessaryn", brand}, {" Studio", plain}}},
        {"tessaryn TESSARYN", {{"tessaryn TESSARYN", plain}}},
        {"a Tessaryn b", {{"a ", plain}, {"Tessaryn", brand}, {" b", plain}}},
    };
    for (const Case& c : cases) EXPECT_EQ(brandSpans(c.text, plain), c.spans) << c.text;
}

}  // namespace
}  // namespace vd
