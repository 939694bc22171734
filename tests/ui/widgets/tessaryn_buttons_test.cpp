/*
 * Tests the button family by clicking, hovering and sliding, then reading back state such as down,
 * hot, the cursor and the glyph colour. Across the kinds the same rule shows: a button without a
 * callback counts as disabled. The copy button also runs a timer, so its test waits in real time.
 * The last test lays the kinds out in one row and takes a snapshot per theme.
 */
#include "ui/widgets/tessaryn_buttons.h"

#include "ui/widgets/icon_glyph.h"

#include "widgets_fixture.h"

#include <QClipboard>
#include <QHBoxLayout>

namespace vd {
namespace {

class ButtonsTest : public test::WidgetsTest {};

TEST_F(ButtonsTest, ATapCallsOnlyAnEnabledButtonAndSlidingOffCancels) {
    int presses = 0;
    auto* cta = new TessarynCtaButton(
        *container, "Export", [&] { ++presses; }, window.get());
    cta->setGeometry(20, 20, 120, 36);
    cta->show();
    QTest::mouseClick(cta, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(cta->cursor().shape(), Qt::PointingHandCursor);

    QTest::mousePress(cta, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(cta->down());
    // The move is built by hand so that it carries the held left button. Qt::NoButton comes first
    // because a move isn't caused by a button; the second argument, Qt::LeftButton, says which one
    // is down.
    QMouseEvent slide(QEvent::MouseMove, QPointF(300, 300), cta->mapToGlobal(QPointF(300, 300)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cta, &slide);
    EXPECT_FALSE(cta->down()) << "sliding off clears the press";
    QTest::mouseRelease(cta, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(presses, 1);

    cta->setBusy(true);
    QTest::mouseClick(cta, Qt::LeftButton);
    EXPECT_EQ(presses, 1) << "busy ignores taps";
    EXPECT_FALSE(cta->isActive());
    EXPECT_EQ(cta->cursor().shape(), Qt::ArrowCursor);

    // The empty callback is what disables this button. Hover is still tracked, so isHovered is
    // true, but hot stays false and the look doesn't change.
    auto* disabled = new TessarynSecondaryButton(*container, "Later", {}, window.get());
    disabled->show();
    hover(*disabled);
    EXPECT_TRUE(disabled->isHovered());
    EXPECT_FALSE(disabled->hot()) << "hovering a disabled button changes nothing visible";
    EXPECT_EQ(disabled->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ButtonsTest, SecondaryGapDependsOnIconSize) {
    TessarynSecondaryButton button(*container, "Open", [] {});
    TessarynButtonMetrics metrics;
    metrics.iconSize = 14;
    button.setMetrics(metrics);
    // The gap follows from the icon size and isn't set by itself: up to 14 it is 6 here, and from
    // 15 it is 7.
    EXPECT_EQ(button.iconGap(), 6);
    metrics.iconSize = 15;
    button.setMetrics(metrics);
    EXPECT_EQ(button.iconGap(), 7);
}

// The checks walk up an order of precedence: the secondary text colour at rest, the primary one on
// hover, then the button's own icon colour, which wins over hover, and white for a selected
// button, which wins over both. The steps build on each other, since the pointer stays on the
// button throughout.
TEST_F(ButtonsTest, ToolbarGlyphColourFollowsSelectionHoverAndState) {
    const TessarynPalette p = palette();
    auto* button = new TessarynToolbarIconButton(
        *container, 0xE3AE, "Grid", [] {}, window.get());
    button->show();
    EXPECT_EQ(button->size(), QSize(32, 32));
    EXPECT_EQ(button->glyphColor(), QColor::fromRgba(p.textSecondary));
    hover(*button);
    EXPECT_EQ(button->glyphColor(), QColor::fromRgba(p.textPrimary));
    button->setIconColor(p.teal);
    EXPECT_EQ(button->glyphColor(), QColor::fromRgba(p.teal));
    button->setSelected(true);
    EXPECT_EQ(button->glyphColor(), QColor(Qt::white)) << "a selected button stays white while hovered";
    button->setSelected(false);
    button->setOnPressed({});
    button->setIconColor(std::nullopt);
    // The colour is ARGB with alpha in the top 8 bits. A disabled button keeps the muted colour's
    // lower 24 bits and scales the alpha by 0.4, so 255 would become 102.
    EXPECT_EQ(button->glyphColor().rgba(),
              (p.textMuted & 0x00FFFFFFu) | (uint32_t(std::lround(0.4 * (p.textMuted >> 24))) << 24));
}

TEST_F(ButtonsTest, CopyPutsPlainTextOnTheClipboardAndTicksFor900Ms) {
    const QString text = "<b>not markup</b>";
    auto* copy = new TessarynCopyButton(*container, text, "Copy", 26, window.get());
    copy->show();
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    EXPECT_TRUE(copy->isCopied());
    // 600 + 600 ms is past the 900 of the first copy but only 600 into the second, so the tick is
    // still there just if the second click restarted the timer. About 300 ms then remain, within
    // the 600 allowed below.
    QTest::qWait(600);
    QTest::mouseClick(copy, Qt::LeftButton);
    QTest::qWait(600);
    EXPECT_TRUE(copy->isCopied()) << "the second copy restarts the 900 ms";
    EXPECT_TRUE(waitFor([&] { return !copy->isCopied(); }, 600));

    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_TRUE(copy->isTimerRunning());
    delete copy;  // its timer goes with it; nothing may fire into the gone button
    // Waits longer than the 900 ms, so a timer that survived the button would fire during this
    // test.
    QTest::qWait(1000);
}

TEST_F(ButtonsTest, ScreenshotOfEveryButton) {
    for (const AppThemeId theme : {AppThemeId::classicDark, AppThemeId::light}) {
        setTheme(theme);
        auto* panel = new QWidget(window.get());
        panel->setAutoFillBackground(true);
        QPalette background;
        background.setColor(QPalette::Window, QColor::fromRgba(palette().background));
        panel->setPalette(background);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(24, 24, 24, 24);
        row->setSpacing(12);
        auto* cta = new TessarynCtaButton(*container, "Export video", [] {});
        cta->setIcon(0xE30E);
        cta->setContentWidth(true);
        row->addWidget(cta);
        auto* busy = new TessarynCtaButton(*container, "Saving", [] {});
        busy->setBusy(true);
        busy->setContentWidth(true);
        busy->setFixedContentWidth(90);
        row->addWidget(busy);
        row->addWidget(new TessarynSecondaryButton(*container, "Cancel", [] {}));
        auto* pill = new TessarynAccentPill(*container, "Upgrade", [] {});
        pill->setIcon(0xE4A4);
        row->addWidget(pill);
        row->addWidget(new TessarynCopyButton(*container, "copied", "Copy", 28));
        auto* selected = new TessarynToolbarIconButton(*container, 0xE3AE, "Grid", [] {});
        selected->setSelected(true);
        row->addWidget(selected);
        auto* hovered = new TessarynToolbarIconButton(*container, 0xE2D0, "Layers", [] {});
        row->addWidget(hovered);
        row->addWidget(new TessarynToolbarIconButton(*container, 0xE4A8, "Off", {}));
        // The panel isn't in a layout itself, so it has to be sized to its row by hand before it
        // is shown.
        panel->adjustSize();
        panel->show();
        hover(*hovered);
        QTest::qWait(200);
        snapshot(*panel, theme == AppThemeId::light ? "buttons_light" : "buttons_dark");
        delete panel;
    }
}

}  // namespace
}  // namespace vd
