/*
 * Opens menus from a button, a point and a menu button, then drives them by taps, keys, wheel and
 * clicks. A controller holds the open levels as a stack, with the root at index 0 and an open
 * submenu after it. Row numbers count all entries, headers and dividers included, so they match
 * positions in the list passed in. Some tests hold the controller in a QPointer because it may be
 * deleted after it is dismissed. The animation test replaces running time with a clock that it
 * steps by hand.
 */
#include "ui/widgets/tessaryn_menu.h"

#include "animation_clock.h"
#include "widgets_fixture.h"

#include <QWheelEvent>

namespace vd {
namespace {

class MenuTest : public test::WidgetsTest {
  protected:
    // Rows are 0 header, 1 Easing with a submenu, 2 divider, 3 Copy and 4 the disabled Paste; the
    // tests rely on these numbers. The actions write through the pointer, so the vector must
    // outlive any selection.
    std::vector<TessarynMenuEntry> entries(std::vector<std::string>* picked) {
        TessarynMenuItem easing{"Easing"};
        easing.icon = 0xE3AE;
        easing.submenu = {TessarynMenuItem{"Linear", {}, {}, {}, true, true, [picked] { picked->push_back("linear"); }},
                          TessarynMenuItem{"Ease in", {}, {}, {}, false, true, [picked] { picked->push_back("in"); }}};
        TessarynMenuItem copy{"Copy"};
        copy.shortcut = "Ctrl+C";
        copy.onSelected = [picked] { picked->push_back("copy"); };
        TessarynMenuItem paste{"Paste"};
        paste.enabled = false;
        paste.detail = "Nothing copied";
        return {TessarynMenuHeader{"Keyframe"}, easing, TessarynMenuDivider{}, copy, paste};
    }
    // The panel's rectangle (without its shadow margin) in the window.
    static QRect panelOf(const TessarynMenuLevel* level) { return level->geometry(); }
};

TEST_F(MenuTest, AMenuUnderAButtonNearTheBottomOpensAboveIt) {
    auto* button = new QWidget(window.get());
    button->setGeometry(100, 560, 80, 28);
    button->show();
    std::vector<std::string> picked;
    TessarynMenuController* menu =
        showTessarynMenuAt(button, *container, entries(&picked), TessarynMenuAnchor::bottomStart);
    ASSERT_EQ(menu->levels().size(), 1u);
    const QRect panel = panelOf(menu->levels()[0]);
    // QRect::bottom() is the last row inside, so adding 1 gives the true edge: 556, which is 4 px
    // above the button's top at 560.
    EXPECT_EQ(panel.bottom() + 1, 560 - 4);
    EXPECT_EQ(panel.left(), 100);
    EXPECT_GE(panel.width(), 200);
    QTest::keyClick(menu->levels()[0], Qt::Key_Escape);
    EXPECT_TRUE(menu->isDismissed()) << "Escape at depth 0 closes everything";
}

TEST_F(MenuTest, SubmenusOpenBesideTheirRowAndKeysWalkTheItems) {
    std::vector<std::string> picked;
    // A QPointer turns null if the controller is deleted, which the last check of this test has to
    // allow for.
    QPointer<TessarynMenuController> menu = showTessarynMenu(window.get(), *container, entries(&picked), {700, 100});
    TessarynMenuLevel* root = menu->levels()[0];
    root->tapRow(1);  // a tap opens the submenu at once
    ASSERT_EQ(menu->levels().size(), 2u);
    const QRect rootPanel = panelOf(root);
    const QRect sub = panelOf(menu->levels()[1]);
    // The root is 200+ wide at x 700 in an 800 px window: the submenu goes to the left, 2 px away.
    EXPECT_EQ(sub.right() + 1, int(root->rowRect(1).translated(root->pos()).left()) - 2);
    // The row rectangle is relative to its level, so it is moved by the level's position. The
    // submenu starts 6 px higher because rows begin 6 px inside a level, which puts its first row
    // level with the parent row.
    EXPECT_EQ(sub.top(), int(root->rowRect(1).translated(root->pos()).top()) - 6);
    (void)rootPanel;

    QTest::keyClick(menu->levels()[1], Qt::Key_Escape);
    EXPECT_EQ(menu->levels().size(), 1u) << "Escape in a submenu closes only it";

    EXPECT_EQ(root->focused(), 1u) << "the row of the open submenu stays focused";
    // From row 1 the focus passes divider 2 to reach 3. The next step passes disabled row 4,
    // wraps, passes header 0 and lands on 1. Stepping back from 1 wraps the other way to 3.
    root->moveFocus(1);
    EXPECT_EQ(root->focused(), 3u) << "the divider is skipped";
    root->moveFocus(1);
    EXPECT_EQ(root->focused(), 1u) << "the disabled item and the header are skipped and the focus wraps";
    root->moveFocus(-1);
    EXPECT_EQ(root->focused(), 3u);
    // Row 3 has the focus here, so Return runs the Copy action.
    QTest::keyClick(root, Qt::Key_Return);
    EXPECT_EQ(picked, std::vector<std::string>{"copy"});
    EXPECT_TRUE(!menu || menu->isDismissed());
}

TEST_F(MenuTest, APressOutsideClosesTheMenuAndStillArrives) {
    auto* beneath = new QWidget(window.get());
    beneath->setGeometry(0, 400, 300, 100);
    beneath->show();
    std::vector<std::string> picked;
    QPointer<TessarynMenuController> menu = showTessarynMenu(window.get(), *container, entries(&picked), {10, 10});
    bool closed = false;
    QObject::connect(menu, &TessarynMenuController::closed, [&] { closed = true; });
    // The click is delivered to the widget beneath and not to the menu, so the menu must notice
    // presses aimed at other widgets.
    QTest::mouseClick(beneath, Qt::LeftButton);
    EXPECT_TRUE(closed);
}

TEST_F(MenuTest, ScreenshotOfAMenuWithASubmenu) {
    window->resize(620, 360);
    auto* page = new test::PatternBackdrop(window.get());
    page->setGeometry(window->rect());
    page->show();
    std::vector<std::string> picked;
    TessarynMenuController* menu = showTessarynMenu(window.get(), *container, entries(&picked), {40, 40});
    menu->levels()[0]->tapRow(1);
    menu->levels()[1]->hoverRow(0);
    // Both the opening and the highlight must have finished, or the picture would depend on
    // timing.
    EXPECT_TRUE(waitFor(
        [&] { return menu->levels()[1]->openingProgress() == 1.0 && menu->levels()[1]->highlightAmount(0) == 1.0; }));
    snapshot(*window, "menu_dark");
    menu->dismissAll();
}

class MenuAnimationTest : public MenuTest {
  protected:
    // As a fixture member it is in place before a test body opens its first menu, so animations
    // start under it and advance by step().
    test::SteppedAnimationClock clock;
};

TEST_F(MenuAnimationTest, ALevelGrowsInFromItsAnchorCornerAndRowsFadeTheirHighlight) {
    auto* button = new QWidget(window.get());
    button->setGeometry(100, 560, 80, 28);
    button->show();
    std::vector<std::string> picked;
    TessarynMenuController* menu =
        showTessarynMenuAt(button, *container, entries(&picked), TessarynMenuAnchor::bottomStart);
    TessarynMenuLevel* level = menu->levels()[0];
    EXPECT_EQ(level->openingProgress(), 0.0);
    // Opening takes 120 in all: after 60 the progress is strictly between its ends, and after
    // another 60 it is exactly 1.
    clock.step(60);
    EXPECT_GT(level->openingProgress(), 0.0);
    EXPECT_LT(level->openingProgress(), 1.0);
    clock.step(60);
    EXPECT_EQ(level->openingProgress(), 1.0);

    // Opened above the button, the level grows from its bottom-left corner: halfway through, the
    // bottom edge stays where it ends and the top edge is still lower.
    auto* other = showTessarynMenuAt(button, *container, entries(&picked), TessarynMenuAnchor::bottomStart);
    TessarynMenuLevel* grown = other->levels()[0];
    // A step of zero moves no time on, so the picture below shows the very start of the growth.
    clock.step(0);
    const QImage early = grown->grab().toImage();
    // Walks down one column to the first pixel that is not fully transparent, and gives the image
    // height if there is none.
    auto firstOpaqueRow = [](const QImage& image, int x) {
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 0) return y;
        return image.height();
    };
    // Scaled about its bottom edge, a level leaves 4 % of its height empty at the top; one 200 px
    // high would start 8 px down.
    EXPECT_GT(firstOpaqueRow(early, early.width() / 2), 2) << "starts at 96 % about the bottom edge";
    clock.step(120);
    // At full size the top row of pixels is covered again.
    EXPECT_EQ(firstOpaqueRow(grown->grab().toImage(), grown->width() / 2), 0);
    other->dismissAll();

    // A highlight takes 80 in all, so one step of 40 leaves it partly faded.
    level->hoverRow(3);
    clock.step(40);
    EXPECT_GT(level->highlightAmount(3), 0.0);
    EXPECT_LT(level->highlightAmount(3), 1.0);
    clock.step(40);
    EXPECT_EQ(level->highlightAmount(3), 1.0);
    // Moving to another row starts two fades at once, and after half the time both rows are partly
    // lit.
    level->hoverRow(1);
    clock.step(40);
    EXPECT_GT(level->highlightAmount(3), 0.0) << "the old row fades out as the new one fades in";
    EXPECT_GT(level->highlightAmount(1), 0.0);
    clock.step(40);
    EXPECT_EQ(level->highlightAmount(3), 0.0);
    EXPECT_EQ(level->highlightAmount(1), 1.0);
}

TEST_F(MenuTest, AMenuTallerThanTheWindowScrollsItsRows) {
    window->resize(400, 300);
    std::vector<TessarynMenuEntry> many;
    std::vector<int> picked;
    // Forty rows of 36 px need 1440 px, far more than the 300 px window offers.
    for (int i = 0; i < 40; ++i) {
        TessarynMenuItem item{"Item " + QString::number(i)};
        // The index is captured by value so that each item reports its own number; picked is
        // shared by reference.
        item.onSelected = [&picked, i] { picked.push_back(i); };
        many.push_back(item);
    }
    QPointer<TessarynMenuController> menu = showTessarynMenu(window.get(), *container, many, {20, 20});
    TessarynMenuLevel* level = menu->levels()[0];
    EXPECT_EQ(level->height(), 300 - 16) << "no taller than the window less its margins";
    // The menu was asked for at y 20 but moves up to the 8 px margin, as its 284 px fill all the
    // height between the margins.
    EXPECT_EQ(level->geometry().top(), 8);
    EXPECT_GT(level->maxScroll(), 0.0);

    // Up from nothing wraps to the last item, which comes into view at the bottom.
    QTest::keyClick(level, Qt::Key_Up);
    EXPECT_EQ(level->focused(), 39u);
    EXPECT_DOUBLE_EQ(level->scrollOffset(), level->maxScroll());
    // The last row must end above the 6 px padding at the bottom; the 0.01 absorbs floating-point
    // rounding.
    EXPECT_LE(level->rowRect(39).bottom(), level->height() - 6 + 0.01);
    // Down from the last row wraps to the first, and the scroll offset has to follow it back to
    // zero.
    QTest::keyClick(level, Qt::Key_Down);
    EXPECT_EQ(level->focused(), 0u);
    EXPECT_DOUBLE_EQ(level->scrollOffset(), 0.0);

    // The wheel scrolls within the rows' extent; a click picks the row under the pointer.
    QWheelEvent wheel(QPointF(50, 100), level->mapToGlobal(QPointF(50, 100)), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(level, &wheel);
    const double scrolled = level->scrollOffset();
    EXPECT_GT(scrolled, 0.0);
    // Unscrolled, row 5 starts at 6 + 5 * 36 = 186, and rowRect takes the scroll offset off that.
    EXPECT_DOUBLE_EQ(level->rowRect(5).top(), 6 + 5 * 36 - scrolled);
    const QRectF row = level->rowRect(5);
    // If the row were scrolled out of view, the click below would miss it and the failure would be
    // harder to read.
    ASSERT_TRUE(QRectF(level->rect()).contains(row.center()));
    QTest::mouseClick(level, Qt::LeftButton, {}, row.center().toPoint());
    EXPECT_EQ(picked, std::vector<int>{5});
    EXPECT_TRUE(!menu || menu->isDismissed());

    menu = showTessarynMenu(window.get(), *container, many, {20, 20});
    level = menu->levels()[0];
    // scrollTo clamps at both ends, so targets far beyond the rows are accepted.
    level->scrollTo(1e9);
    EXPECT_DOUBLE_EQ(level->scrollOffset(), level->maxScroll());
    level->scrollTo(-50);
    EXPECT_DOUBLE_EQ(level->scrollOffset(), 0.0);
    menu->dismissAll();
}

}  // namespace
}  // namespace vd

#include "ui/widgets/tessaryn_menu_button.h"

namespace vd {
namespace {

class MenuButtonTest : public test::WidgetsTest {};

TEST_F(MenuButtonTest, EachTapOpensAFreshMenuEndAlignedUnderTheButton) {
    int builds = 0;
    auto* face = new QWidget;
    face->setFixedSize(90, 30);
    auto* button = new TessarynMenuButton(
        *container, face,
        [&] {
            // The count also goes into the label, so each opening shows a list built anew and not
            // a stored one.
            ++builds;
            return std::vector<TessarynMenuEntry>{TessarynMenuItem{"Preset " + QString::number(builds)}};
        },
        TessarynMenuAnchor::bottomEnd, QString("Presets"), window.get());
    button->move(600, 40);
    button->show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(builds, 1);
    QTest::mouseClick(button, Qt::LeftButton);  // the press closes the open menu, the release opens anew
    EXPECT_EQ(builds, 2);
    // The search may also find a level of the closed menu that still exists, so only visible ones
    // are counted.
    const auto levels = window->findChildren<TessarynMenuLevel*>();
    int shown = 0;
    for (TessarynMenuLevel* level : levels)
        if (level->isVisible()) {
            ++shown;
            const QRect panel = level->geometry();
            // End alignment matches the right edges: the button ends at 600 + 90 = 690. The top is
            // 4 px below its lower edge at 70.
            EXPECT_EQ(panel.right() + 1, 690);
            EXPECT_EQ(panel.top(), 40 + 30 + 4);
        }
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace vd
