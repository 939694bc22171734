/*
 * Checks the arithmetic that places a menu inside a 1000 by 700 window, starting from a rectangle
 * or from a point, without showing a widget. A placement is a top-left corner with a horizontal
 * and a vertical sign, and a sign of 1 means the menu extends left or up from its anchor.
 */
#include "ui/widgets/menu_placement.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

const QSizeF kWindow(1000, 700);

TEST(MenuPlacement, RectangleAnchorsFlipWhenTheyWouldLeaveTheWindow) {
    struct Case {
        const char* what;
        MenuRectAnchor anchor;
        QSizeF size;
        MenuPlacement expected;
    };
    // Worked for the button at y 600: below it the menu would end at 600 + 30 + 4 + 300 = 934,
    // past the 692 that an 8 px margin allows, so it goes to 600 - 4 - 300 = 296. End alignment
    // gives x = 700 + 80 - 200 = 580.
    const Case cases[] = {
        {"below a button", {{100, 100, 80, 30}, TessarynMenuAnchor::bottomStart}, {200, 300}, {{100, 134}, -1, -1}},
        {"below a button near the bottom: 4 px above it",
         {{100, 600, 80, 30}, TessarynMenuAnchor::bottomStart},
         {200, 300},
         {{100, 296}, -1, 1}},
        {"end-aligned near the bottom",
         {{700, 600, 80, 30}, TessarynMenuAnchor::bottomEnd},
         {200, 300},
         {{580, 296}, 1, 1}},
        {"submenu to the right",
         {{100, 100, 200, 28}, TessarynMenuAnchor::rightStart},
         {220, 200},
         {{302, 94}, -1, -1}},
        {"submenu past the right edge opens left with a 2 px gap",
         {{700, 100, 200, 28}, TessarynMenuAnchor::rightStart},
         {220, 200},
         {{478, 94}, 1, -1}},
        {"above never flips", {{100, 20, 80, 30}, TessarynMenuAnchor::aboveStart}, {200, 300}, {{100, 8}, -1, 1}},
        {"too tall either way: pinned 8 px from the top",
         {{100, 300, 80, 30}, TessarynMenuAnchor::bottomStart},
         {200, 690},
         {{100, 8}, -1, 1}},
        {"a far edge exactly on the margin does not flip",
         {{100, 100, 80, 30}, TessarynMenuAnchor::bottomStart},
         {200, 700 - 8 - 134},
         {{100, 134}, -1, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(computeMenuPlacement(c.anchor, c.size, kWindow), c.expected) << c.what;
}

TEST(MenuPlacement, APointNearTheBottomRightOpensUpAndLeft) {
    const MenuPlacement p = computeMenuPlacement(QPointF(950, 650), QSizeF(200, 300), kWindow);
    // A point has no gap: 950 - 200 = 750 and 650 - 300 = 350.
    EXPECT_EQ(p, (MenuPlacement{{750, 350}, 1, 1}));
    EXPECT_EQ(computeMenuPlacement(QPointF(10, 10), QSizeF(200, 300), kWindow), (MenuPlacement{{10, 10}, -1, -1}));
}

}  // namespace
}  // namespace vd
