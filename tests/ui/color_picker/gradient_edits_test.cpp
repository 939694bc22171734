/*
 * Calls the colour-text parsing and the gradient edits directly on plain values, with no window or
 * event loop. Colours are 32-bit numbers with the alpha in the top byte, and a stop pairs such a
 * colour with a position from 0 to 1. The edits answer in two ways: a tap on the stop bar or a
 * recolouring returns a new value, while removing a stop changes the caller's vector.
 */
#include "ui/color_picker/gradient_edits.h"
#include "ui/color_picker/color_value_text.h"

#include <gtest/gtest.h>

#include <numbers>

namespace vd {
namespace {

TEST(ColorValueText, HexAndRgbEntriesReadAsTheFieldsPromise) {
    // The entered text carries no alpha, so the parser takes it from this colour: #FFF gives
    // 0x80FFFFFF. In ##ab#c the hashes drop out and abc doubles to AABBCC.
    const uint32_t halfRed = 0x80FF0000u;
    struct HexCase {
        const char* text;
        std::optional<uint32_t> color;
    };
    const HexCase cases[] = {
        {"#FFF", 0x80FFFFFFu},     {"##ab#c", 0x80AABBCCu}, {" 0a0B0c ", 0x800A0B0Cu}, {"12345", std::nullopt},
        {"1234567", std::nullopt}, {"", std::nullopt},      {"#ggg", std::nullopt},    {"+12345", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(colorFromHexText(c.text, halfRed), c.color) << c.text;
    EXPECT_EQ(hexTextOf(0xFFCDD6F4u), "cdd6f4");
    EXPECT_EQ(hexTextOf(0x00000A01u), "000a01");

    // 300 is capped at 255, which is FF, and 7 gives 07, so the result is 0xFFFF0007 with the
    // alpha of the fourth argument.
    EXPECT_EQ(colorFromRgbTexts("300", "", "7", 0xFF000000u), 0xFFFF0007u);
    EXPECT_EQ(colorFromRgbTexts("-4", "1-2", "99999999999999999999", 0x40000000u), 0x40000000u)
        << "negative clamps to 0; a prefix or an overflow is no number";
}

TEST(GradientEdits, DefaultGradientDarkensTheValueAndKeepsTheAlpha) {
    const GradientFill from = defaultGradientFrom(0xFF336699u);
    EXPECT_EQ(from.type, GradientType::linear);
    EXPECT_DOUBLE_EQ(from.angle, std::numbers::pi / 2);
    ASSERT_EQ(from.stops.size(), 2u);
    EXPECT_EQ(from.stops[0], (GradientStop{0xFF336699u, 0.0}));
    // The second stop has about 0.3 of each channel: 0x33 is 51 and becomes 15, 0x66 is 102 and
    // becomes 31, 0x99 is 153 and becomes 46.
    EXPECT_EQ(from.stops[1], (GradientStop{0xFF0F1F2Eu, 1.0}));
    EXPECT_EQ(defaultGradientFrom(0xFF000000u).stops[1].color, 0xFF000000u);
    EXPECT_EQ(defaultGradientFrom(0x80336699u).stops[1].color, 0x800F1F2Eu);
}

TEST(GradientEdits, StopBarTapsSelectWithinReachAndInsertInterpolatedStops) {
    const std::vector<GradientStop> blackWhite{{0xFF000000u, 0.0}, {0xFFFFFFFFu, 1.0}};
    const double w = 200;
    // 9 px from the stop at 0 selects it, 10 px inserts.
    EXPECT_EQ(stopBarTap(blackWhite, 9, 10, w).kind, StopBarTap::Kind::select);
    // On a bar 200 px wide, 10 px is position 0.05, so the new stop falls between the two and gets
    // index 1.
    const StopBarTap at10 = stopBarTap(blackWhite, 10, 10, w);
    EXPECT_EQ(at10.kind, StopBarTap::Kind::insert);
    EXPECT_EQ(at10.index, 1);
    EXPECT_EQ(stopBarTap(blackWhite, 100, 30, w).kind, StopBarTap::Kind::none) << "below the strip";

    const StopBarTap middle = stopBarTap(blackWhite, 100, 12, w);
    ASSERT_EQ(middle.stops.size(), 3u);
    // 100 of 200 px is 0.5, and halfway from 0 to 255 is 127.5, which rounds up to 128, or 0x80.
    EXPECT_EQ(middle.stops[1], (GradientStop{0xFF808080u, 0.5}));
    EXPECT_EQ(middle.index, 1);

    // Stops in stored order 0.7 then 0.3: the ends take the nearest stop's colour.
    const std::vector<GradientStop> inner{{0xFF0000FFu, 0.7}, {0xFFFF0000u, 0.3}};
    // The stop at 0.3 lies 60 px away, out of reach, so this tap inserts too.
    const StopBarTap left = stopBarTap(inner, 0, 0, w);
    EXPECT_EQ(left.stops[0], (GradientStop{0xFFFF0000u, 0.0}));
    EXPECT_EQ(left.index, 0);
    const StopBarTap right = stopBarTap(inner, w, 0, w);
    EXPECT_EQ(right.stops.back(), (GradientStop{0xFF0000FFu, 1.0}));
    EXPECT_EQ(right.index, 2);

    // An insert on an existing position goes after it.
    const std::vector<GradientStop> same{{0xFF000000u, 0.0}, {0xFF00FF00u, 0.5}, {0xFFFFFFFFu, 1.0}};
    EXPECT_EQ(interpolateColorAt(same, 0.5), 0xFF00FF00u);
}

TEST(GradientEdits, RemovingStopsNeverLeavesFewerThanTwo) {
    std::vector<GradientStop> stops{{1, 0.0}, {2, 0.5}, {3, 1.0}};
    EXPECT_EQ(removeStop(stops, 2), 1) << "the last one removed selects the new last";
    EXPECT_EQ(stops.size(), 2u);
    // With two stops left the call refuses: it returns no index to select and the vector stays as
    // it was.
    EXPECT_EQ(removeStop(stops, 0), std::nullopt);
    EXPECT_EQ(stops.size(), 2u);
    std::vector<GradientStop> three{{1, 0.0}, {2, 0.5}, {3, 1.0}};
    EXPECT_EQ(removeStop(three, 0), 0);
    EXPECT_EQ(three[0].color, 2u);
}

TEST(GradientEdits, AnglesShowInZeroTo360) {
    EXPECT_DOUBLE_EQ(angleDegreesShown(-std::numbers::pi / 2), 270);
    EXPECT_NEAR(angleDegreesShown(2 * std::numbers::pi), 0, 1e-9);
    // Just under a full turn must show as 0 and not as something close to 360.
    EXPECT_NEAR(angleDegreesShown(std::nextafter(2 * std::numbers::pi, 0.0)), 0, 1e-9);
    EXPECT_DOUBLE_EQ(angleDegreesShown(std::numbers::pi / 4), 45);
}

TEST(GradientEdits, FillWithColorReplacesOnlyTheNamedStop) {
    GradientFill radial;
    radial.type = GradientType::radial;
    radial.stops = {{0xFF000000u, 0.0}, {0xFFFFFFFFu, 1.0}};
    const FillStyle base = radial;
    EXPECT_EQ(fillStyleWithColor(base, std::nullopt, 0xFF123456u), FillStyle(SolidFill{0xFF123456u}));
    const FillStyle second = fillStyleWithColor(base, 1, 0xFF123456u);
    ASSERT_TRUE(second.isGradient());
    EXPECT_EQ(second.gradient()->type, GradientType::radial);
    EXPECT_EQ(second.gradient()->stops[0].color, 0xFF000000u);
    EXPECT_EQ(second.gradient()->stops[1], (GradientStop{0xFF123456u, 1.0}));
    // Index 5 is past the two stops, so the fill comes back unchanged.
    EXPECT_EQ(fillStyleWithColor(base, 5, 0xFF123456u), base);
    // A solid fill has no stops, so the index is ignored and the whole colour is replaced.
    EXPECT_EQ(fillStyleWithColor(SolidFill{1}, 0, 0xFF123456u), FillStyle(SolidFill{0xFF123456u}));
}

TEST(GradientEdits, PresetTablesHoldTheirCounts) {
    EXPECT_EQ(kPresetColors.size(), 18u);
    EXPECT_EQ(kPresetColors[12], 0xFF89DCFEu);
    ASSERT_EQ(kGradientPresets.size(), 12u);
    EXPECT_DOUBLE_EQ(kGradientPresets[2].angle, std::numbers::pi / 4);
    EXPECT_EQ(kGradientPresets[11].stops.size(), 6u);
}

}  // namespace
}  // namespace vd
