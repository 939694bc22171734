// The system-style tile sets (slot order, plates, finishes, the Android-style set sharing
// the iPhone-style builders) and the tile model's constants.
#include "core/constants/home_screen_apps.h"
#include "core/constants/home_screen_art.h"
#include "core/constants/tile_rim_light.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace vd {
namespace {

// Collects the names in slot order, so that one comparison covers both the order and the length of
// a list.
std::vector<std::string> names(const std::vector<HomeScreenApp>& apps) {
    std::vector<std::string> out;
    for (const HomeScreenApp& app : apps) out.push_back(app.name);
    return out;
}

// Both steps are checked: at() throws when there is no such element, and std::get throws when the
// element is not a shape. A wrong index thus fails the test instead of reading something else. The
// reference is valid only as long as the app is.
const ShapeElement& shapeAt(const HomeScreenApp& app, size_t i) {
    return std::get<ShapeElement>(app.art.elements.at(i));
}

TEST(HomeScreenApps, SlotsInOrder) {
    const std::vector<std::string> grid = {"Messages", "Calendar", "Photos", "Camera",
                                           "Weather",  "Clock",    "Notes",  "Settings"};
    const std::vector<std::string> dock = {"Phone", "Search", "Mail", "Music", "Maps", "Files"};
    for (const HomeScreenAppSet* set : {&iphoneHomeScreenApps(), &androidHomeScreenApps()}) {
        EXPECT_EQ(names(set->gridApps), grid);
        EXPECT_EQ(names(set->dockApps), dock);
        for (const auto* list : {&set->gridApps, &set->dockApps}) {
            for (const HomeScreenApp& app : *list) {
                EXPECT_FALSE(app.blank);
                EXPECT_FALSE(app.image);
                EXPECT_EQ(app.art.size, QSizeF(100, 100));
                // The calendar tile changes by the day and the clock tile is live. Every other
                // tile in both sets must be marked fixed, so a new tile that depends on the time
                // needs its own case here.
                const MarkLiveness expected = app.name == "Calendar" ? MarkLiveness::daily
                                              : app.name == "Clock"  ? MarkLiveness::live
                                                                     : MarkLiveness::fixed;
                EXPECT_EQ(app.art.liveness, expected) << app.name;
            }
        }
    }
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(iphoneHomeScreenApps().finish, (PlateFinish{0.2, 0.14, 0.4, 0.25}));
    EXPECT_EQ(androidHomeScreenApps().finish, (PlateFinish{0.07, 0.05, 0.24, 0}));
}

// Only plates and colours differ between the two sets.
TEST(HomeScreenApps, AndroidSetSharesTheBuilders) {
    const HomeScreenAppSet& ios = iphoneHomeScreenApps();
    const HomeScreenAppSet& android = androidHomeScreenApps();
    // A failed ASSERT leaves only this lambda, so the dock lists are still compared after a
    // mismatch in the grid lists. Fills are left out of the comparison on purpose, since the sets
    // may differ in colour.
    auto compare = [](const std::vector<HomeScreenApp>& a, const std::vector<HomeScreenApp>& b) {
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].art.elements.size(), b[i].art.elements.size()) << a[i].name;
            for (size_t e = 0; e < a[i].art.elements.size(); ++e) {
                const ArtElement& x = a[i].art.elements[e];
                const ArtElement& y = b[i].art.elements[e];
                // Both elements must hold the same kind before the other one is read as a shape,
                // or std::get would throw.
                ASSERT_EQ(x.index(), y.index());
                if (const auto* shape = std::get_if<ShapeElement>(&x)) {
                    const ShapeElement& other = std::get<ShapeElement>(y);
                    // The path is a pointer to a builder function, so this asks for the very same
                    // builder, not merely for an equal outline.
                    EXPECT_EQ(shape->path, other.path) << a[i].name << " " << e;
                    EXPECT_EQ(shape->anchor, other.anchor);
                    EXPECT_EQ(shape->stroke, other.stroke);
                    EXPECT_EQ(shape->shadow, other.shadow);
                    EXPECT_EQ(shape->blendMode, other.blendMode);
                }
            }
        }
    };
    compare(ios.gridApps, android.gridApps);
    compare(ios.dockApps, android.dockApps);
    // The elements given "as in the iPhone-style set" are equal, colours included.
    for (size_t i : {2u, 3u, 4u, 5u}) EXPECT_EQ(ios.gridApps[i].art, android.gridApps[i].art) << ios.gridApps[i].name;
    // Slot 4 of the dock is Maps, which joins Photos, Camera, Weather and Clock in the grid as art
    // that is identical in both sets.
    EXPECT_EQ(ios.dockApps[4].art, android.dockApps[4].art);
}

TEST(HomeScreenApps, TableDetails) {
    const HomeScreenAppSet& ios = iphoneHomeScreenApps();
    EXPECT_EQ(ios.gridApps[0].plate, AppPlate(GradientPlate{0xFF6FE479u, 0xFF1FBE38u}));
    EXPECT_EQ(ios.gridApps[6].plate, AppPlate(SplitPlate{0xFFFFD75Eu, 0xFFFFFCF2u, 0.22}));
    EXPECT_EQ(androidHomeScreenApps().gridApps[6].plate, AppPlate(SplitPlate{0xFFF29900u, 0xFFFBBC05u, 0.18}));
    EXPECT_EQ(ios.dockApps[3].plate, AppPlate(GradientPlate{0xFFFC6E86u, 0xFFDE2043u, true}));

    // Messages' bubble: white at the top edge to 0xFFE2F5E7 at the bottom.
    const FillStyle bubbleFill = shapeAt(ios.gridApps[0], 0).fill;
    ASSERT_TRUE(bubbleFill.isGradient());
    // The angle is negative, so the gradient runs downwards: its first stop lies at y = 0, the top
    // of the unit box, and its last at y = 1. A positive angle of the same size would put the
    // first stop at the bottom.
    EXPECT_EQ(bubbleFill.gradient()->angle, -std::numbers::pi / 2);
    EXPECT_EQ(bubbleFill.gradient()->sampleAt({0.5, 0}), 0xFFFFFFFFu);
    EXPECT_EQ(bubbleFill.gradient()->sampleAt({0.5, 1}), 0xFFE2F5E7u);

    const auto& calendar = ios.gridApps[1].art.elements;
    const TextElement& weekday = std::get<TextElement>(calendar[2]);
    // The label is worked out from the moment passed in, so it can be tested with the fixed home
    // screen time and needs no system clock.
    EXPECT_EQ(weekday.text(homeScreenNow()), "SAT");
    EXPECT_EQ(weekday.fontWeight, 700);
    EXPECT_EQ(weekday.center, QPointF(50, 13));
    EXPECT_EQ(std::get<TextElement>(calendar[3]).sizeFraction, 0.42);

    // These are the first eight elements of Photos. The last of them has an alpha of 0xD6, so it
    // is partly see-through even before blending.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(shapeAt(ios.gridApps[2], i).blendMode, BlendMode::multiply);
    EXPECT_EQ(shapeAt(ios.gridApps[2], 7).fill, FillStyle(SolidFill{0xD6EC4550u}));
    const ShapeElement& glass = shapeAt(ios.gridApps[3], 3);
    EXPECT_EQ(glass.fill.gradient()->type, GradientType::radial);
    EXPECT_EQ(glass.fill.gradient()->center, QPointF(0.36, 0.32));

    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(shapeAt(ios.dockApps[0], i).anchor, GradientAnchor::mark);
    // Comparing an optional with a plain value also fails when the optional is empty, so no
    // separate check for a stroke is needed.
    EXPECT_EQ(shapeAt(ios.dockApps[2], 2).stroke, StrokeSpec{0.016});
    EXPECT_TRUE(shapeAt(ios.dockApps[4], 7).shadow);
    // Ties the element with the shadow to the pin's builder, which fixes its place in the drawing
    // order as well as its shape.
    EXPECT_EQ(shapeAt(ios.dockApps[4], 7).path, &home_screen_art::mapPin);
    EXPECT_EQ(ios.dockApps[4].art.elements.size(), 9u);
}

TEST(HomeScreenModel, BlankAppRimColoursAndNow) {
    const HomeScreenApp& blank = blankHomeScreenApp();
    EXPECT_TRUE(blank.blank);
    EXPECT_EQ(blank.name, "");
    EXPECT_EQ(blank.plate, AppPlate(SolidPlate{0x00000000u}));
    EXPECT_EQ(blank.art.size, QSizeF(0, 0));
    EXPECT_TRUE(blank.art.elements.empty());

    // Each opacity becomes an alpha byte: 0.4 * 255 = 102 = 0x66 for the first colour, and 0.25 *
    // 255 = 63.75, rounded to 64 = 0x40, for the last. The two in the middle are fully transparent
    // but keep white as their colour.
    EXPECT_EQ(tileRimColors(0.4, 0), (std::array<uint32_t, 4>{0x66FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu}));
    EXPECT_EQ(tileRimColors(0.4, 0.25)[3], 0x40FFFFFFu);

    const HomeScreenNow& now = homeScreenNow();
    EXPECT_EQ(now.timeLabel, "9:41");
    // Hands are given as fractions of a full turn. The minute hand is at 41 / 60, and the hour
    // hand at 9.6833 / 12, a little over two thirds of the way from 9 to 10. The comparison is
    // exact, so a recomputed hour with more digits would fail.
    EXPECT_EQ(now.hourTurn, 0.8069416666666666);
    EXPECT_EQ(now.minuteTurn, 0.6833333333333333);
    // A value built afresh from the same parts must be equal and have the same hash. The last
    // check then changes the label alone, which has to be enough to make it unequal.
    const HomeScreenNow copy{"9:41", "SAT", "26", now.hourTurn, now.minuteTurn};
    EXPECT_EQ(copy, now);
    EXPECT_EQ(copy.hash(), now.hash());
    EXPECT_NE((HomeScreenNow{"9:42", "SAT", "26", now.hourTurn, now.minuteTurn}), now);
}

}  // namespace
}  // namespace vd
