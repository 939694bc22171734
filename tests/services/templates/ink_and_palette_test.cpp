#include "engine/generators/noise/seeded_random.h"
#include "engine/color/brand_palette.h"
#include "engine/color/ink_contrast.h"
#include "services/templates/appicon_palette_math.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

using namespace palette_math;

double lightness(uint32_t argb) { return RgbaF::fromArgb(argb).toHsl().lightness; }
double hue(uint32_t argb) { return RgbaF::fromArgb(argb).toHsl().hue; }

TEST(InkContrast, MatchesTheGuidelinesFiguresComputedIndependently) {
    // Figures from a few lines of Python over the guidelines' formula.
    struct Case {
        uint32_t a, b;
        double ratio;
    };
    for (const Case& c : {Case{0xFF000000u, 0xFFFFFFFFu, 21.0}, Case{0xFF1A1A22u, 0xFFFFFFFFu, 17.28709724236126},
                          Case{0xFF808080u, 0xFFFFFFFFu, 3.9494396480491156},
                          Case{0xFF6D5BFFu, 0xFFFFFFFFu, 4.57448949693254},
                          Case{0xFF2A6EF5u, 0xFF1A1A22u, 3.8256631871202593},
                          Case{0xFFFF8A3Cu, 0xFF000000u, 8.95264043644106}, Case{0xFF336699u, 0xFF336699u, 1.0}}) {
        EXPECT_NEAR(inkContrastRatio(c.a, c.b), c.ratio, 1e-9) << std::hex << c.a << " on " << c.b;
        EXPECT_NEAR(inkContrastRatio(c.b, c.a), c.ratio, 1e-9);
    }
    // A translucent ink is laid over its ground first: half black on white reads as mid grey.
    EXPECT_DOUBLE_EQ(inkContrastRatio(RgbaF{0, 0, 0, 0.5}, RgbaF{1, 1, 1, 1}),
                     inkContrastRatio(RgbaF{0.5, 0.5, 0.5, 1}, RgbaF{1, 1, 1, 1}));
}

TEST(InkContrast, OnColorPicksDarkInkOrWhiteAndLegibleInkSteps) {
    EXPECT_EQ(onColorFor(0xFFFFFFFFu), 0xFF1A1A22u);
    EXPECT_EQ(onColorFor(0xFF000000u), 0xFFFFFFFFu);

    const uint32_t grey = 0xFF404040u;
    EXPECT_EQ(ensureLegibleInk(grey, 0xFFFFFFFFu, 3.0), grey);  // already reads
    const uint32_t lighter = ensureLegibleInk(grey, 0xFF000000u, 4.5);
    EXPECT_GE(inkContrastRatio(lighter, 0xFF000000u), 4.5);
    EXPECT_LT(inkContrastRatio(withL(RgbaF::fromArgb(lighter), lightness(lighter) - 0.05).toArgb(), 0xFF000000u), 4.5);
    // An unreachable minimum returns the best step, the lightest before leaving 0..1.
    const uint32_t best = ensureLegibleInk(grey, 0xFF000000u, 30);
    EXPECT_NEAR(lightness(best), lightness(grey) + 0.05 * 14, 1.0 / 255);
}

TEST(BrandPalette, NormalizesRolesAndFillsMissingOnesFromHarmonies) {
    const BrandPalette empty = BrandPalette::normalize({});
    EXPECT_EQ(empty.primary, 0xFF6D5BFFu);
    EXPECT_NEAR(hue(empty.secondary), std::fmod(hue(0xFF6D5BFFu) + 30, 360), 0.6);
    EXPECT_NEAR(hue(empty.accent), std::fmod(hue(0xFF6D5BFFu) + 180, 360), 0.6);

    const BrandPalette mixed = BrandPalette::normalize({0xFFFFFFFFu, 0xFF000000u, 0xFF2A6EF5u});
    EXPECT_EQ(mixed.primary, 0xFF2A6EF5u);
    EXPECT_EQ(mixed.secondary, 0xFFFFFFFFu);
    EXPECT_EQ(mixed.accent, 0xFFFFFFFFu);

    // Distance 59 never takes a role; 60 does.
    const uint32_t base = 0xFF2A6EF5u;
    EXPECT_EQ(BrandPalette::normalize({base, 0xFF656EF5u}).secondary, color_harmony::analogous(base).back());
    EXPECT_EQ(BrandPalette::normalize({base, 0xFF666EF5u}).secondary, 0xFF666EF5u);
}

TEST(PaletteMath, FillStepsAndDraws) {
    GradientFill blackToWhite{GradientType::linear, {GradientStop{0xFF000000u, 0}, GradientStop{0xFFFFFFFFu, 1}}};
    const FillStyle contractedFill = contractFillSpread(blackToWhite);
    const GradientFill* contracted = contractedFill.gradient();
    ASSERT_NE(contracted, nullptr);
    EXPECT_NEAR(RgbaF::fromArgb(contracted->stops[0].color).r, 0.125, 0.5 / 255);
    EXPECT_NEAR(RgbaF::fromArgb(contracted->stops[1].color).r, 0.875, 0.5 / 255);

    const uint32_t nearWhite = withL(RgbaF::fromArgb(0x80FF0000u), 0.95).toArgb();
    EXPECT_EQ(shiftFillLightness(SolidFill{nearWhite}, 0.12).solid()->color, 0x80FFFFFFu);

    const auto stops = evenStops({RgbaF{}, RgbaF{}, RgbaF{}});
    EXPECT_EQ((std::vector{stops[0].position, stops[1].position, stops[2].position}), (std::vector{0.0, 0.5, 1.0}));

    // Each draw step takes exactly one value.
    SeededRandom a(7), b(7);
    range(a, 0, 1);
    hueJitter(RgbaF{1, 0, 0, 1}, a, 10);
    b.nextDouble();
    b.nextDouble();
    EXPECT_EQ(a.nextU64(), b.nextU64());
}

}  // namespace
}  // namespace vd
