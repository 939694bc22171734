// The studio's background presets by category and the border presets.
#include "core/constants/appicon_border_presets.h"
#include "core/constants/studio_background_presets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vd {
namespace {

TEST(StudioPresetsTest, BackgroundsGroupedByCategory) {
    const auto& all = StudioBackgroundPresets::all();
    // Later checks index this list up to 61, so a wrong size has to end the test before they run.
    ASSERT_EQ(all.size(), 62u);
    const auto groups = StudioBackgroundPresets::grouped();
    ASSERT_EQ(groups.size(), 7u);
    // The sizes add up to 62, the length of the whole list, so the groups neither lose a preset
    // nor hold one twice without another going missing. They are expected in the order of
    // categories().
    const size_t sizes[] = {19, 9, 9, 6, 7, 4, 8};
    for (size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].first, StudioBackgroundPresets::categories()[i]);
        EXPECT_EQ(groups[i].second.size(), sizes[i]) << groups[i].first;
    }
    EXPECT_EQ(groups.front().second.front().name, "Indigo");
    EXPECT_EQ(groups.back().first, "Flat");
    EXPECT_EQ(groups.back().second.back().name, "Ink");
    // An unknown category is not an error and gives an empty list.
    EXPECT_TRUE(StudioBackgroundPresets::byCategory("Neon").empty());

    // The gradient is reached through a pointer that is dereferenced without a check, so index 13
    // has to stay a gradient preset. The same holds for 43 and 50.
    const GradientFill& citrus = *all[13].fill.gradient();
    EXPECT_EQ(all[13].name, "Citrus");
    EXPECT_EQ(citrus.angle, std::numbers::pi / 4);
    const GradientFill& prism = *all[50].fill.gradient();
    EXPECT_EQ(prism.type, GradientType::sweep);
    EXPECT_EQ(prism.angle, std::numbers::pi / 2);
    EXPECT_EQ(prism.stops.size(), 7u);
    // The stop's colour and position are compared as one value, and exactly, so even a small shift
    // of 0.84 would show.
    EXPECT_EQ(prism.stops[5], (GradientStop{0xFFAF52DEu, 0.84}));
    EXPECT_EQ(all[43].fill.gradient()->type, GradientType::radial);
    EXPECT_EQ(all[21].name, "Rose Gold");
    EXPECT_EQ(all[61].fill, FillStyle(SolidFill{0xFF0B0B10u}));
}

TEST(StudioPresetsTest, BorderPresets) {
    const auto& borders = appIconBorderPresets();
    ASSERT_EQ(borders.size(), 7u);
    EXPECT_EQ(borders[1].fill, FillStyle(SolidFill{0xFF101216u}));
    const GradientFill& silver = *borders[4].fill.gradient();
    EXPECT_EQ(borders[4].name, "Silver");
    EXPECT_EQ(silver.angle, std::numbers::pi / 4);
    ASSERT_EQ(silver.stops.size(), 4u);
    // The four stops are evenly spaced, at 0, 1/3, 2/3 and 1. The thirds are written out to full
    // double precision because the comparison allows no tolerance.
    EXPECT_EQ(silver.stops[1].position, 0.3333333333333333);
    EXPECT_EQ(silver.stops[2].position, 0.6666666666666666);
    EXPECT_EQ(silver.stops[3], (GradientStop{0xFF7C8590u, 1}));
    EXPECT_EQ(borders[5].fill.gradient()->stops[0].color, 0xFFF7E6A8u);
    EXPECT_EQ(borders[6].fill, FillStyle(GradientFill{
                                   GradientType::linear, {{0xFFFF8A3Cu, 0}, {0xFFFF3D7Fu, 1}}, std::numbers::pi / 4}));
}

}  // namespace
}  // namespace vd
