/*
 * Tests the bubble that takes the place of Qt's own tooltip box: first the function that places
 * it, then the installed replacement. A widget needs no more than an ordinary toolTip() text. The
 * tests send it a tooltip event and read the result through the static shown(), which is null
 * while no bubble is up.
 */
#include "ui/widgets/toolkit_tooltips.h"

#include "core/theme/app_theme_option.h"
#include "core/theme/tessaryn_theme.h"
#include "widgets_fixture.h"

#include <QHelpEvent>
#include <QToolTip>

namespace vd {
namespace {

TEST(ToolkitTooltipPlacement, BelowTheWidgetUnlessThereIsNoRoomAndAlwaysInsideTheWindow) {
    const QRect window(0, 0, 800, 600);
    const QSize bubble(120, 24);
    struct Case {
        const char* where;
        QRect widget;
        QRect expected;
    } cases[] = {
        {"in the middle: centred 8 px below", {300, 200, 41, 20}, {260, 228, 120, 24}},
        {"at the right edge: pulled in", {770, 200, 30, 20}, {676, 228, 120, 24}},
        {"at the left edge: pulled in", {0, 200, 30, 20}, {4, 228, 120, 24}},
        {"at the bottom: above it", {300, 570, 41, 20}, {260, 538, 120, 24}},
    };
    // The 41 px widget has its centre pixel at 320, so the bubble starts at 320 - 60 = 260. At the
    // right edge it is held to 800 - 4 - 120 = 676. At the bottom, 570 + 20 + 8 + 24 = 622 exceeds
    // 600, so it goes above at 570 - 8 - 24 = 538.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const QRect placed = toolkitTooltipRect(c.widget, bubble, window);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(window.contains(placed));
    }
}

class ToolkitTooltipsTest : public test::WidgetsTest {
  protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        ToolkitTooltips::install(*container);
        target = new QWidget(window.get());
        // Ends exactly at the right edge of the 800 px window, so a centred bubble wider than the
        // target has to be pulled in.
        target->setGeometry(760, 300, 40, 30);
        target->setToolTip(QStringLiteral("Unsaved changes <img src=\"/etc/hosts\">"));
        target->show();
    }
    QWidget* target = nullptr;
};

TEST_F(ToolkitTooltipsTest, ReplacesTheToolkitsBoxWithTheThemedBubbleInsideTheWindow) {
    hover(*target);
    // Qt sends this event itself when a pointer rests on a widget. The local and the global
    // position have to name the same point.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &help);
    EXPECT_FALSE(QToolTip::isVisible()) << "the toolkit's own box showed";
    // Stops 150 ms short of the delay, to leave room for a wait that overruns.
    QTest::qWait(ToolkitTooltips::delayMs - 150);
    EXPECT_FALSE(ToolkitTooltips::shown()) << "shown before its 500 ms";
    ASSERT_TRUE(waitFor([] { return ToolkitTooltips::shown() != nullptr; }, 1000));
    ToolkitTooltipBubble* bubble = ToolkitTooltips::shown();
    EXPECT_EQ(bubble->text(), target->toolTip()) << "shown as the literal text";
    EXPECT_TRUE(window->rect().contains(bubble->geometry())) << "ran off the window";
    EXPECT_TRUE(bubble->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Grabs the bubble afresh at each call, so the check after the theme change reads new pixels
    // and not the old picture.
    const auto fillAt = [&] { return bubble->grab().toImage().pixelColor(bubble->width() / 2, 2).rgba(); };
    EXPECT_EQ(fillAt(), appThemeOption(AppThemeId::classicDark).palette.border);
    setTheme(AppThemeId::paleSlate);
    QTest::qWait(20);
    EXPECT_EQ(fillAt(), appThemeOption(AppThemeId::paleSlate).palette.border) << "kept the old theme";
    snapshot(*window, "toolkit_tooltip_pale_slate");

    QTest::mousePress(target, Qt::LeftButton);
    EXPECT_FALSE(ToolkitTooltips::shown()) << "a press keeps it up";
    // Longer than a whole delay, so a countdown started again by the press would show up here.
    QTest::qWait(ToolkitTooltips::delayMs + 100);
    EXPECT_FALSE(ToolkitTooltips::shown()) << "came back while the pointer stayed";
}

}  // namespace
}  // namespace vd
