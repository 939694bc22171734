/*
 * Tests tooltips at two levels: functions that place a bubble beside a control, and a tooltip
 * attached to a widget and driven by enter, leave and press events. Entering starts a delay,
 * leaving within it cancels the bubble, and a press hides it until the pointer has left and come
 * back. The functions work with the visible box, but the bubble widget is larger by a shadow
 * margin on each side, so the widget tests take that margin off before they compare.
 */
#include "ui/widgets/tessaryn_tooltip.h"

#include "widgets_fixture.h"

namespace vd {
namespace {

TEST(TooltipPlacement, PutsTheBubble8PixelsFromTheMatchingSide) {
    const QRectF child(100, 100, 40, 20);
    const QSizeF bubble(60, 22);
    // Along its side the bubble is centred on the child, whose centre is (120, 110). On top that
    // gives x = 120 - 30 = 90 and y = 100 - 8 - 22 = 70; on the left x = 100 - 8 - 60 = 32 and y =
    // 110 - 11 = 99.
    EXPECT_EQ(tooltipBubbleRect(child, bubble, TooltipPlacement::top), QRectF(90, 70, 60, 22));
    EXPECT_EQ(tooltipBubbleRect(child, bubble, TooltipPlacement::bottom), QRectF(90, 128, 60, 22));
    EXPECT_EQ(tooltipBubbleRect(child, bubble, TooltipPlacement::left), QRectF(32, 99, 60, 22));
    EXPECT_EQ(tooltipBubbleRect(child, bubble, TooltipPlacement::right), QRectF(148, 99, 60, 22));
}

TEST(TooltipPlacement, GoesBesideItsControlNeverOverIt) {
    // Runs from 4 to 796 and from 4 to 596, so a bubble inside it stays 4 px clear of the edges of
    // an 800 x 600 window.
    const QRectF window(4, 4, 792, 592);
    const QSizeF bubble(80, 24);
    // A preferred side without room gives way to the opposite one. At the foot, below would end at
    // 560 + 32 + 8 + 24 = 624, past 596, so the bubble goes above at 560 - 8 - 24 = 528.
    struct Case {
        const char* where;
        QRectF control;
        TooltipPlacement preferred;
        QRectF expected;
    } cases[] = {
        {"room on the preferred side", {300, 300, 40, 20}, TooltipPlacement::bottom, {280, 328, 80, 24}},
        {"a button at the window's foot: above", {300, 560, 80, 32}, TooltipPlacement::bottom, {300, 528, 80, 24}},
        {"a button at the window's head: below", {300, 6, 80, 20}, TooltipPlacement::top, {300, 34, 80, 24}},
        {"at the right edge: pulled in along its side", {760, 300, 36, 20}, TooltipPlacement::top,
         {716, 268, 80, 24}},
        {"as tall as the window: to its right", {300, 4, 40, 592}, TooltipPlacement::bottom, {348, 288, 80, 24}},
        {"tall at the right edge: to its left", {720, 4, 76, 592}, TooltipPlacement::top, {632, 288, 80, 24}},
    };
    // Two more cases traced: at the right edge a centred bubble would run from 738 to 818, so it
    // is moved to 796 - 80 = 716. A control as tall as the window has no room above or below, so
    // the right is tried at 340 + 8 = 348, and the left when the right is full.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const QRectF placed = tooltipRectBeside(c.control, bubble, c.preferred, window);
        EXPECT_EQ(placed, c.expected);
        EXPECT_FALSE(placed.intersects(c.control));
        EXPECT_TRUE(window.contains(placed));
    }
}

class TooltipTest : public test::WidgetsTest {
  protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        target = new QWidget(window.get());
        target->setGeometry(200, 200, 60, 30);
        target->show();
    }
    QWidget* target = nullptr;
};

TEST_F(TooltipTest, ShowsAfterItsDelayHidesOnPressAndReturnsOnlyAfterReEntering) {
    auto* tooltip = new TessarynTooltip(target, *container, "Undo", QString("Ctrl+Z"), TooltipPlacement::top);
    hover(*target);
    QTest::qWait(100);
    unhover(*target);
    // Leaving has to stop the countdown, so nothing may appear in this further time either.
    QTest::qWait(350);
    EXPECT_FALSE(tooltip->isShowing()) << "left within the delay";

    hover(*target);
    // Together with the wait below this brackets the delay: not yet at 150 ms, but within about
    // 550.
    QTest::qWait(150);
    EXPECT_FALSE(tooltip->isShowing());
    ASSERT_TRUE(waitFor([&] { return tooltip->isShowing(); }, 400));
    TooltipBubble* bubble = tooltip->bubble();
    // If the bubble took mouse events, it could draw the pointer away from the target and so cause
    // the very leave that hides it.
    EXPECT_TRUE(bubble->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QRect box = bubble->geometry().adjusted(TooltipBubble::shadowMargin, TooltipBubble::shadowMargin,
                                                  -TooltipBubble::shadowMargin, -TooltipBubble::shadowMargin);
    // QRect::bottom() is the last row inside the box, one less than its lower edge, hence the + 1.
    // The edge lies 8 px above the target's top at 200.
    EXPECT_EQ(box.bottom() + 1, 200 - 8);
    // The target's centre is 200 + 60 / 2 = 230. QRect::center() works in whole pixels, hence the
    // tolerance of 1.
    EXPECT_NEAR(box.center().x(), 230, 1);

    target->move(300, 300);  // a scroll carries the bubble along
    EXPECT_EQ(bubble->geometry().bottom() + 1 - TooltipBubble::shadowMargin, 300 - 8);

    QTest::mousePress(target, Qt::LeftButton);
    QTest::mouseRelease(target, Qt::LeftButton);
    EXPECT_FALSE(tooltip->isShowing());
    QTest::qWait(500);
    EXPECT_FALSE(tooltip->isShowing()) << "suppressed until the pointer leaves";
    unhover(*target);
    hover(*target);
    EXPECT_TRUE(waitFor([&] { return tooltip->isShowing(); }, 600));
}

TEST_F(TooltipTest, AControlAtTheWindowsFootHasItsBubbleAboveIt) {
    // In the 600 px window the target covers 560 to 592, so the 8 px gap alone uses up what is
    // left below it and the preferred side cannot be kept.
    target->setGeometry(300, window->height() - 40, 80, 32);
    auto* tooltip = new TessarynTooltip(target, *container, "Play", QString("Space"), TooltipPlacement::bottom);
    hover(*target);
    ASSERT_TRUE(waitFor([&] { return tooltip->isShowing(); }, 1000));
    const int m = TooltipBubble::shadowMargin;
    const QRect box = tooltip->bubble()->geometry().adjusted(m, m, -m, -m);
    EXPECT_FALSE(box.intersects(target->geometry()));
    EXPECT_EQ(box.bottom() + 1, target->y() - 8);
}

TEST_F(TooltipTest, ARemovedTooltipNeverShows) {
    auto* tooltip = new TessarynTooltip(target, *container, "Gone");
    hover(*target);
    // Deleted while its delay is running, so the pending show has to go with it.
    delete tooltip;
    QTest::qWait(500);
    // The tooltip can no longer be asked, so the window's children are searched. A hidden bubble
    // would be acceptable, a visible one not.
    for (QWidget* child : window->findChildren<TooltipBubble*>()) EXPECT_FALSE(child->isVisible());
}

TEST_F(TooltipTest, ScreenshotOfABubbleWithAKeyCap) {
    window->resize(320, 200);
    window->setStyleSheet("background: #1d2230;");
    target->setGeometry(130, 120, 60, 30);
    target->setStyleSheet("background: #2f3a52; border-radius: 6px;");
    auto* tooltip = new TessarynTooltip(target, *container, "Play preview", QString("Space"), TooltipPlacement::top);
    hover(*target);
    ASSERT_TRUE(waitFor([&] { return tooltip->isShowing(); }, 800));
    snapshot(*window, "tooltip_dark");
    setTheme(AppThemeId::light);
    // The window's own colours come from this style sheet and do not follow the theme, so they are
    // changed by hand. The bubble stays up and has to restyle itself.
    window->setStyleSheet("background: #e9ecf2;");
    QTest::qWait(20);
    snapshot(*window, "tooltip_light");
}

}  // namespace
}  // namespace vd
