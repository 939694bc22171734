#include "ui/widgets/tessaryn_tooltip.h"

#include "widgets_fixture.h"

namespace vd {
namespace {

TEST(TooltipPlacement, PutsTheBubble8PixelsFromTheMatchingSide) {
    const QRectF child(100, 100, 40, 20);
    const QSizeF bubble(60, 22);
    EXPECT_EQ(tooltipBubbleRect(child, bubble, TooltipPlacement::top), QRectF(90, 70, 60, 22));
    EXPECT_EQ(tooltipBubbleRect(child, bubble, TooltipPlacement::bottom), QRectF(90, 128, 60, 22));
    EXPECT_EQ(tooltipBubbleRect(child, bubble, TooltipPlacement::left), QRectF(32, 99, 60, 22));
    EXPECT_EQ(tooltipBubbleRect(child, bubble, TooltipPlacement::right), QRectF(148, 99, 60, 22));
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
    QTest::qWait(350);
    EXPECT_FALSE(tooltip->isShowing()) << "left within the delay";

    hover(*target);
    QTest::qWait(150);
    EXPECT_FALSE(tooltip->isShowing());
    ASSERT_TRUE(waitFor([&] { return tooltip->isShowing(); }, 400));
    TooltipBubble* bubble = tooltip->bubble();
    EXPECT_TRUE(bubble->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QRect box = bubble->geometry().adjusted(TooltipBubble::shadowMargin, TooltipBubble::shadowMargin,
                                                  -TooltipBubble::shadowMargin, -TooltipBubble::shadowMargin);
    EXPECT_EQ(box.bottom() + 1, 200 - 8);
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

TEST_F(TooltipTest, ARemovedTooltipNeverShows) {
    auto* tooltip = new TessarynTooltip(target, *container, "Gone");
    hover(*target);
    delete tooltip;
    QTest::qWait(500);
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
    window->setStyleSheet("background: #e9ecf2;");
    QTest::qWait(20);
    snapshot(*window, "tooltip_light");
}

}  // namespace
}  // namespace vd
