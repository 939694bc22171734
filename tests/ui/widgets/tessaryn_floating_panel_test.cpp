/*
 * Checks the geometry arithmetic of floating panels by itself, then opens real panels and checks
 * cascading, resizing, closing and stacking. Panels are found by string id through static
 * functions, so remembered sizes and open panels would outlast a test if the fixture did not clear
 * them. Close functions handed to the body builder or to an interceptor belong to one particular
 * panel, not to its id. The stacking test asks which widget is topmost at a point as a panel, a
 * dialog and a popover are added in turn.
 */
#include "ui/widgets/tessaryn_floating_panel.h"

#include "ui/widgets/overlay_route.h"
#include "ui/widgets/tessaryn_dialog.h"

#include "widgets_fixture.h"

#include <QLabel>

namespace vd {
namespace {

// The values are width, height, minimum width, minimum height and cascade offset. The resize test
// below shows the order, where a panel made with 380 and 420 shrinks to exactly those.
FloatingPanelGeometry hdri(double cascade = 0) {
    return {460, 620, 460, 380, cascade};
}

TEST(FloatingPanelGeometry, CascadesFromTheRightAndShrinksToTheWindow) {
    // The panel's right edge stands 284 px from the window's: 1440 - 284 - 460 = 696.
    EXPECT_EQ(hdri().defaultPos(QSizeF(1440, 900)), QPointF(696, 96));
    // The cascade offset moves the panel left and down by the same amount: 696 - 32 = 664 and 96 +
    // 32 = 128.
    EXPECT_EQ(hdri(32).defaultPos(QSizeF(1440, 900)), QPointF(664, 128));
    EXPECT_DOUBLE_EQ(hdri().shownHeight(96, QSizeF(1440, 900)), 620);
    EXPECT_DOUBLE_EQ(hdri().shownHeight(96, QSizeF(1440, 500)), 380);
    // In a window this short the height drops below the panel's own minimum of 380, so the minimum
    // gives way to the window.
    EXPECT_DOUBLE_EQ(hdri().shownHeight(96, QSizeF(1440, 300)), 240);
    // Far left: 96 px stay inside; far down: the top stays 60 px above the bottom.
    EXPECT_EQ(hdri().clampToScreen(QPointF(-5000, 5000), QSizeF(1440, 900)), QPointF(96 - 460, 840));
    // The usual rule would give 500 - 284 - 460 = -244, so the left limit takes over.
    EXPECT_EQ(hdri().defaultPos(QSizeF(500, 400)).x(), 16) << "never closer than 16 px to the left";
}

TEST(FloatingPanelGeometry, TopLeftResizeKeepsTheOppositeCornerUntilALimit) {
    FloatingPanelGeometry g{460, 620, 380, 420, 0};
    // Dragging the top-left corner by (-40, -30) moves the position and grows the size by the same
    // amounts: x 600 - 40 = 560, width 460 + 40 = 500. The right edge stays at 600 + 460 = 560 +
    // 500 = 1060.
    const QPointF moved = g.resize(PanelCorner::topLeft, QPointF(-40, -30), QPointF(600, 100), QSizeF(1440, 900));
    EXPECT_EQ(moved, QPointF(560, 70));
    EXPECT_DOUBLE_EQ(g.width, 500);
    EXPECT_DOUBLE_EQ(g.height, 650);
    // The drag is far too long, so the corner stops at x 16 and y 0. The width may only grow by
    // the distance really moved, to 1060 - 16 = 1044; using the raw delta would push the right
    // edge away.
    const QPointF stopped = g.resize(PanelCorner::topLeft, QPointF(-5000, -5000), moved, QSizeF(1440, 900));
    EXPECT_EQ(stopped, QPointF(16, 0));
    EXPECT_DOUBLE_EQ(g.width + stopped.x(), 560 + 500) << "right edge kept";
    // Shrinking from the bottom right stops at the minimum size.
    g.resize(PanelCorner::bottomRight, QPointF(-5000, -5000), stopped, QSizeF(1440, 900));
    EXPECT_DOUBLE_EQ(g.width, 380);
    EXPECT_DOUBLE_EQ(g.height, 420);
}

class FloatingPanelTest : public test::WidgetsTest {
  protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        // The same window size as in the geometry tests, so their default positions hold for real
        // panels too. It comes after the base set-up, which must run before the window is used.
        window->resize(1440, 900);
        // Sizes are kept per id beyond a panel's life, so a resize in one test would otherwise
        // change the card in the next.
        TessarynFloatingPanel::forgetSizes();
    }
    // Panels are closed before the base tear-down. Both ids are closed each time, also in tests
    // that opened only one of them.
    void TearDown() override {
        for (const char* id : {"hdri-browser", "showcase-backdrop"}) TessarynFloatingPanel::close(id);
        WidgetsTest::TearDown();
    }
    // Height comes before width here, the reverse of FloatingPanelGeometry: 620 and 460 make a
    // card 460 wide and 620 high.
    static FloatingPanelSpec spec(const QString& id) { return {id, "Environments", 620, 380, 460, 460}; }
};

TEST_F(FloatingPanelTest, PanelsCascadeRememberTheirSizeAndCloseThroughTheirInterceptor) {
    std::function<void()> firstClose;
    FloatingPanelShell* backdrop = TessarynFloatingPanel::show(window.get(), *container, spec("showcase-backdrop"),
                                                               [&](std::function<void()> close) {
                                                                   // Kept beyond the life of this panel, to be called
                                                                   // once another panel has taken over the id.
                                                                   firstClose = close;
                                                                   return new QLabel("body");
                                                               });
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->cardGeometry(), QRect(696, 96, 460, 620));
    FloatingPanelShell* hdriPanel = TessarynFloatingPanel::show(window.get(), *container, spec("hdri-browser"),
                                                                [](std::function<void()>) { return new QLabel("b"); });
    // The second open panel is shifted by one cascade step of 32 px from (696, 96).
    EXPECT_EQ(hdriPanel->cardGeometry().topLeft(), QPoint(664, 128));
    EXPECT_EQ(featuresUsed, (std::vector<std::string>{"panel_showcase-backdrop", "panel_hdri-browser"}));

    hdriPanel->resizeStart();
    // The deltas add to the default size, 460 + 40 = 500 and 620 - 100 = 520, both above the
    // minimums, so nothing is clamped.
    hdriPanel->resizeBy(PanelCorner::bottomRight, QPointF(40, -100));
    hdriPanel->resizeEnd();
    EXPECT_EQ(TessarynFloatingPanel::rememberedSize("hdri-browser"), QSizeF(500, 520));

    // Reopening: the old one goes, the new one keeps the remembered size.
    FloatingPanelShell* again = TessarynFloatingPanel::show(window.get(), *container, spec("hdri-browser"),
                                                            [](std::function<void()>) { return new QLabel("b"); });
    EXPECT_EQ(again->cardGeometry().size(), QSize(500, 520));

    // Closing asks the interceptor first; close(id) drops it.
    int asked = 0;
    // Holding the close function instead of calling it at once lets the test see the panel while
    // the decision is pending.
    std::function<void()> proceed;
    TessarynFloatingPanel::setCloseInterceptor("showcase-backdrop", [&](std::function<void()> close) {
        ++asked;
        proceed = close;
    });
    QTest::mouseClick(backdrop->closeButton(), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(TessarynFloatingPanel::isOpen("showcase-backdrop"));
    // Only this call closes the panel; the click on the close button did no more than ask.
    proceed();
    EXPECT_FALSE(TessarynFloatingPanel::isOpen("showcase-backdrop"));

    // A close function kept from a replaced panel does nothing to the new one.
    TessarynFloatingPanel::show(window.get(), *container, spec("showcase-backdrop"),
                                [](std::function<void()>) { return new QLabel("new"); });
    firstClose();
    EXPECT_TRUE(TessarynFloatingPanel::isOpen("showcase-backdrop"));
}

TEST_F(FloatingPanelTest, ScreenshotOfAPanel) {
    window->resize(900, 560);
    auto* page = new test::PatternBackdrop(window.get());
    page->setGeometry(window->rect());
    page->show();
    // Built ahead so that it can be styled, then handed over by the builder below. As there is
    // just one label, this builder suits a single show call.
    auto* body = new QLabel("Pick a studio light for the device.");
    body->setTextFormat(Qt::PlainText);
    QPalette text;
    text.setColor(QPalette::WindowText, QColor::fromRgba(palette().textSecondary));
    body->setPalette(text);
    body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    TessarynFloatingPanel::show(window.get(), *container, spec("hdri-browser"),
                                [&](std::function<void()>) { return body; });
    QTest::qWait(30);
    snapshot(*window, "floating_panel_dark");
}

TEST_F(FloatingPanelTest, ADialogStandsAbovePanelsAndWhatItOpensStandsAboveIt) {
    FloatingPanelShell* panel = TessarynFloatingPanel::show(window.get(), *container, spec("hdri-browser"),
                                                            [](std::function<void()>) { return new QLabel("panel"); });
    // widgetAt gives the deepest widget at a point, often a child of the panel, so descendants
    // count as well.
    const auto inPanel = [panel](QWidget* widget) { return widget == panel || panel->isAncestorOf(widget); };
    // This point lies within the panel: the centre is (719, 449), and the card spans x 696 to 1155
    // and y 96 to 715.
    const QPoint centre = window->mapToGlobal(window->rect().center());
    const QPoint panelHeader = panel->mapToGlobal(QPoint(panel->width() / 2, 20));
    ASSERT_TRUE(waitFor([&] { return inPanel(QApplication::widgetAt(centre)); })) << "the panel covers the centre";

    OverlayRoute* dialog = showTessarynDialog(
        window.get(), *container, "Settings", [](OverlayRoute&) { return new QLabel("dialog"); }, {},
        [](std::optional<QVariant>) {});
    QWidget* atCentre = QApplication::widgetAt(centre);
    EXPECT_TRUE(dialog->isAncestorOf(atCentre)) << "the dialog's card is on top at its centre";
    // Asked of the window: the header may lie beyond the offscreen platform's 800 × 600 screen.
    EXPECT_EQ(window->childAt(window->mapFromGlobal(panelHeader)), dialog)
        << "the barrier, not the panel, takes presses beside it";

    // A popover the dialog opens stands above the dialog.
    auto* popover = new QLabel("popover");
    host->insert(popover, OverlayLayer::popups);
    // Set after the insert, since a geometry is relative to the parent. Starting 20 px up and left
    // of the centre, the 40 px square covers the probed point.
    popover->setGeometry(QRect(window->rect().center() - QPoint(20, 20), QSize(40, 40)));
    EXPECT_EQ(QApplication::widgetAt(centre), popover);
    snapshot(*window, "dialog_over_floating_panel");
    dialog->pop();
}

}  // namespace
}  // namespace vd
