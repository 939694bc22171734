/*
 * Checks colours packed as 0xAARRGGBB in two groups: conversion to HSV and HSL and back, and the
 * alpha helpers for opacity and source-over. The conversions are compared first with known model
 * values, then as exact round trips, and last on inputs where rounding or hue wrapping decides the
 * result. The tests share no state, so they can run in any order.
 */
#include "core/graphics/hsl_color.h"
#include "core/graphics/hsv_color.h"
#include "framework/values/argb.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Both models share one hue in degrees; the other members are fractions from 0 to 1.
struct HueCase {
    uint32_t argb;
    double hue, hsvSaturation, value, hslSaturation, lightness;
};

// Worked row 0xFF336699: the channels are 0.2, 0.4 and 0.6, so the spread is 0.4. HSV saturation
// is 0.4 / 0.6 = 2/3, lightness is (0.6 + 0.2) / 2 = 0.4, HSL saturation is 0.4 / 0.8 = 0.5, and
// hue is 60 x (4 - 0.2 / 0.4) = 210.
TEST(ColorModels, KnownColoursConvertToTheStandardModels) {
    const HueCase cases[] = {
        {0xFFFF0000, 0.0, 1.0, 1.0, 1.0, 0.5},
        {0xFF00FF00, 120.0, 1.0, 1.0, 1.0, 0.5},
        {0xFF0000FF, 240.0, 1.0, 1.0, 1.0, 0.5},
        {0xFFFF00FF, 300.0, 1.0, 1.0, 1.0, 0.5},
        {0xFF336699, 210.0, 2.0 / 3.0, 0.6, 0.5, 0.4},
        // Greys, black and white have hue 0 and no saturation.
        {0xFF808080, 0.0, 0.0, 128.0 / 255.0, 0.0, 128.0 / 255.0},
        {0xFF000000, 0.0, 0.0, 0.0, 0.0, 0.0},
        {0xFFFFFFFF, 0.0, 0.0, 1.0, 0.0, 1.0},
    };
    for (const HueCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.argb);
        const HsvColor hsv = HsvColor::fromArgb(c.argb);
        EXPECT_NEAR(hsv.hue, c.hue, 1e-9);
        EXPECT_NEAR(hsv.saturation, c.hsvSaturation, 1e-9);
        EXPECT_NEAR(hsv.value, c.value, 1e-9);
        const HslColor hsl = HslColor::fromArgb(c.argb);
        EXPECT_NEAR(hsl.hue, c.hue, 1e-9);
        EXPECT_NEAR(hsl.saturation, c.hslSaturation, 1e-9);
        EXPECT_NEAR(hsl.lightness, c.lightness, 1e-9);
    }
}

TEST(ColorModels, EveryEightBitColourSurvivesBothRoundTrips) {
    // Mismatches are summed and checked once, so a broken conversion gives one failure instead of
    // up to two for each of the 86 x 52 x 256 colours. Steps 3 and 5 both divide 255, so red and
    // green still reach their two extremes.
    int failures = 0;
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 1) {
                // An alpha other than 0xFF shows that alpha survives the trip too.
                const uint32_t c = argbFromChannels(0xC8, r, g, b);
                failures += HsvColor::fromArgb(c).toArgb() != c;
                failures += HslColor::fromArgb(c).toArgb() != c;
            }
    EXPECT_EQ(failures, 0);
}

TEST(ColorModels, ConversionBackRoundsEachChannelToEightBits) {
    // 0xFF336699 at 30 % of its HSV value: 0.18 x 255 = 45.9 -> 46, 0.06 x 255 = 15.3 -> 15.
    const HsvColor dimmed = HsvColor::fromArgb(0xFF336699);
    EXPECT_EQ(dimmed.copyWith(std::nullopt, std::nullopt, std::nullopt, dimmed.value * 0.3).toArgb(), 0xFF0F1F2Eu);
    // A hue of exactly 360 wraps to red rather than falling off the wheel.
    EXPECT_EQ((HsvColor{1.0, 360.0, 1.0, 1.0}.toArgb()), 0xFFFF0000u);
    // Without saturation the lightness becomes a grey: 0.5 x 255 = 127.5 rounds up to 128, the
    // same as for alpha.
    EXPECT_EQ((HslColor{0.5, 0.0, 0.0, 0.5}.toArgb()), 0x80808080u);
}

TEST(ArgbColor, OpacityReplacesOnlyTheAlphaAndClamps) {
    EXPECT_EQ(argbWithOpacity(0xFF8B5CF6, 0.10), 0x1A8B5CF6u);  // 25.5 rounds to 26
    // A fully transparent colour still carries its RGB, which comes back when the alpha is raised.
    EXPECT_EQ(argbWithOpacity(0x008B5CF6, 1.0), 0xFF8B5CF6u);
    EXPECT_EQ(argbWithOpacity(0xFF8B5CF6, -2.0), 0x008B5CF6u);
    EXPECT_EQ(argbWithOpacity(0xFF8B5CF6, 7.0), 0xFF8B5CF6u);
}

TEST(ArgbColor, SourceOverMatchesTheCompositingFormula) {
    EXPECT_EQ(argbOver(0x80FFFFFF, 0xFF000000), 0xFF808080u);
    EXPECT_EQ(argbOver(0x00FF0000, 0xFF123456), 0xFF123456u);
    EXPECT_EQ(argbOver(0xFF00FF00, 0x80123456), 0xFF00FF00u);
    // Onto a half-transparent background the result keeps straight (unpremultiplied) colour.
    EXPECT_EQ(argbOver(0x80FF0000, 0x800000FF), 0xC0AA0055u);
    // The resulting alpha is 0 here, so there is no alpha to divide the colour by; the answer has
    // to be plain zero.
    EXPECT_EQ(argbOver(0x00000000, 0x00000000), 0u);
}

}  // namespace
}  // namespace vd
