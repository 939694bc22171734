// Home-screen layout: the worked phone and laptop examples, out-of-range slots, the bottom limit
// of the grid and the one-slot dock.
#include "services/showcase/home_screen/appicon_home_screen_slots.h"

#include "core/constants/appicon_device_scenes.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// The width of 1000 makes horizontal results read as thousandths of the screen. The divisor is
// width over height, which gives a height of about 2167.94.
const QRectF kPhoneScreen(0, 0, 1000, 1000 / 0.4612676056338028);

TEST(AppIconHomeScreenSlots, PhoneSceneMatchesTheWorkedExample) {
    const AppIconDeviceScene scene = iphoneScene();
    const AppIconDockLayout dock = appIconDockLayout(scene, kPhoneScreen);
    // The plate keeps 40 from the left, right and bottom edges: 2167.94 - 40 = 2127.94.
    EXPECT_NEAR(dock.plate.left(), 40, 1e-9);
    EXPECT_NEAR(dock.plate.right(), 960, 1e-9);
    EXPECT_NEAR(dock.plate.top(), 1863.94, 0.01);
    EXPECT_NEAR(dock.plate.bottom(), 2127.94, 0.01);
    // The inset centres the icons in the plate's height: (264 - 157) / 2 = 53.5. The same inset is
    // used at the sides, so the first slot starts at 40 + 53.5 = 93.5.
    EXPECT_NEAR(dock.inset, 53.5, 1e-9);
    ASSERT_EQ(dock.slotBoxes.size(), 4u);
    // The steps are equal: the plate width of 920 less two insets and one icon leaves 656, and a
    // third of that is 218.67.
    const double lefts[] = {93.5, 312.17, 530.83, 749.5};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(dock.slotBoxes[i].left(), lefts[i], 0.01) << i;
        EXPECT_NEAR(dock.slotBoxes[i].width(), 157, 1e-9);
    }
    const std::vector<QRectF> grid = appIconGridBoxes(scene, kPhoneScreen);
    ASSERT_EQ(grid.size(), 8u);
    // Four columns of 250 each, with the icons centred in them.
    const double centres[] = {125, 375, 625, 875};
    for (size_t j = 0; j < 4; ++j) {
        EXPECT_NEAR(grid[j].center().x(), centres[j], 1e-9);
        EXPECT_NEAR(grid[j].top(), 184.27, 0.01);
        EXPECT_NEAR(grid[j].bottom(), 341.27, 0.01);
        // Boxes are stored row by row, four to a row, so index j + 4 is the box directly below j.
        EXPECT_NEAR(grid[j + 4].top() - grid[j].top(), 270.04, 1e-9);
    }
    const AppIconHomeScreenSlots found = appIconHomeScreenSlots(scene, kPhoneScreen);
    // The phone scene selects slot 0 in both dock and grid, and its artwork fills the whole box.
    EXPECT_EQ(found.dock, dock.slotBoxes[0]);
    EXPECT_EQ(found.grid, grid[0]);
}

TEST(AppIconHomeScreenSlots, LaptopDockOfTwentyTwoStaysWithinEightyPercent) {
    // The first argument is the number of dock slots, the second the chosen slot, which is why box
    // 19 is compared below.
    const AppIconDeviceScene scene = macScene().copyWith(22, 19);
    const AppIconDockLayout dock = appIconDockLayout(scene, QRectF(0, 0, 1000, 625));
    EXPECT_NEAR(dock.plate.left(), 100, 1e-9);
    EXPECT_NEAR(dock.plate.right(), 900, 1e-9);
    EXPECT_NEAR(dock.plate.bottom(), 613.75, 1e-9);
    // Dividing by the screen width turns the slot size into a fraction of it: about 31.15 of 1000.
    EXPECT_NEAR(dock.slotBoxes[0].width() / 1000, 0.031153, 1e-6);
    // The mac scene insets the artwork by a tenth of the slot on every side.
    const AppIconHomeScreenSlots found = appIconHomeScreenSlots(scene, QRectF(0, 0, 1000, 625));
    EXPECT_NEAR(found.dock->width(), dock.slotBoxes[19].width() * 0.8, 1e-9);
}

TEST(AppIconHomeScreenSlots, OutOfRangeSlotsAndTheBottomLimit) {
    const AppIconDeviceScene phone = iphoneScene();
    // A bad index gives an empty result instead of being clamped to a neighbour. Four dock slots
    // allow 0 to 3 and eight grid boxes allow 0 to 7, so -1 and the count itself are the nearest
    // misses.
    EXPECT_FALSE(appIconHomeScreenSlots(phone.copyWith(std::nullopt, -1), kPhoneScreen).dock.has_value());
    EXPECT_FALSE(appIconHomeScreenSlots(phone.copyWith(std::nullopt, 4), kPhoneScreen).dock.has_value());
    EXPECT_FALSE(appIconHomeScreenSlots(phone.copyWith(std::nullopt, std::nullopt, -1), kPhoneScreen).grid.has_value());
    EXPECT_FALSE(appIconHomeScreenSlots(phone.copyWith(std::nullopt, std::nullopt, 8), kPhoneScreen).grid.has_value());
    // A screen so short that the second row reaches into the bottom 16 %.
    EXPECT_EQ(appIconGridBoxes(phone, QRectF(0, 0, 1000, 500)).size(), 4u);
    const AppIconDockLayout single = appIconDockLayout(phone.copyWith(1), kPhoneScreen);
    ASSERT_EQ(single.slotBoxes.size(), 1u);
    // With one slot there are no gaps to share out, so the icon sits in the middle of the plate.
    EXPECT_NEAR(single.slotBoxes[0].center().x(), single.plate.center().x(), 1e-9);
}

TEST(AppIconHomeScreenSlots, FoldLayoutsUseASideDock) {
    const AppIconDeviceScene inner = duoInnerScene().copyWith(4);
    // The scene's aspect is width over height, so dividing by it gives the screen height.
    const QRectF screen(0, 0, 1000, 1000 / inner.screenAspect);
    const AppIconDockLayout dock = appIconDockLayout(inner, screen);
    // The dock stands upright here, centred on the fold column, and so must be taller than it is
    // wide.
    EXPECT_NEAR(dock.plate.center().x(), appIconFoldColumnX(inner, screen), 1e-9);
    EXPECT_GT(dock.plate.height(), dock.plate.width());
    const std::vector<QRectF> grid = appIconGridBoxes(inner, screen);
    ASSERT_FALSE(grid.empty());
    // The last grid box has to end before the dock begins, or icons would overlap it. The check
    // for an empty grid comes first because back() needs an element.
    EXPECT_LT(grid.back().right(), dock.plate.left());
}

}  // namespace
}  // namespace vd
