/*
 * Checks that a press outside a popup is reported without being taken from the widget it lands on,
 * and that overlays stay above ordinary content in the order of their layers.
 */
#include "ui/widgets/overlay_host.h"

#include "widgets_fixture.h"

namespace vd {
namespace {

class OverlayHostTest : public test::WidgetsTest {};

// Counts the presses it receives.
class PressCounter : public QWidget {
  public:
    using QWidget::QWidget;
    int presses = 0;

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        // Accepting the press ends its way up through the parents.
        event->accept();
    }
};

TEST_F(OverlayHostTest, OutsidePressesAreSeenOnceAndStillDelivered) {
    auto* underneath = new PressCounter(window.get());
    underneath->setGeometry(0, 0, 400, 600);
    auto* inner = new QWidget(underneath);  // a press here travels up to underneath
    inner->setGeometry(10, 10, 50, 50);
    auto* popup = new PressCounter();
    host->insert(popup, OverlayLayer::popups);
    popup->setGeometry(500, 100, 100, 100);
    underneath->show();
    inner->show();

    int outside = 0;
    Subscription watching = OverlayHost::watchOutsidePresses({popup}, [&](QMouseEvent&) { ++outside; });
    QTest::mouseClick(inner, Qt::LeftButton);
    EXPECT_EQ(outside, 1) << "seen once although it bubbled up";
    EXPECT_EQ(underneath->presses, 1) << "not consumed";
    QTest::mouseClick(popup, Qt::LeftButton);
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(popup->presses, 1);
    // After close() the watcher has to stay silent, which the last click on the widget underneath
    // proves.
    watching.close();
    QTest::mouseClick(underneath, Qt::LeftButton);
    EXPECT_EQ(outside, 1);
}

TEST_F(OverlayHostTest, EntriesStayAboveTheContentInLayerOrder) {
    auto* tooltip = new QWidget();
    auto* route = new QWidget();
    // Inserted in the reverse of the expected order, so the test passes only if the layer decides
    // and not the time of insertion.
    host->insert(tooltip, OverlayLayer::tooltips);
    host->insert(route, OverlayLayer::routes);
    auto* lateContent = new QWidget(window.get());  // a screen added later stays below
    lateContent->show();
    // Qt stacks sibling widgets in the order of this list, the last on top, so a smaller index
    // means further below.
    const QObjectList order = window->children();
    EXPECT_LT(order.indexOf(lateContent), order.indexOf(route));
    EXPECT_LT(order.indexOf(route), order.indexOf(tooltip));
    EXPECT_EQ(OverlayHost::of(lateContent), host);
}

}  // namespace
}  // namespace vd
