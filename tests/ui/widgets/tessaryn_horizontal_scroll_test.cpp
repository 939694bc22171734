/*
 * Puts strips of fixed width into a 300 px viewport and checks the fading, the arrows and the
 * scroll position, which runs from 0 to the width that does not fit.
 */
#include "ui/widgets/tessaryn_horizontal_scroll.h"

#include "widgets_fixture.h"

#include <QWheelEvent>

namespace vd {
namespace {

class HorizontalScrollTest : public test::WidgetsTest {};

TEST_F(HorizontalScrollTest, TheWheelScrollsSidewaysAndArrowsPageToTheEnd) {
    auto* strip = new QWidget;
    strip->setFixedSize(1000, 40);
    auto* scroll = new TessarynHorizontalScroll(*container, strip, window.get());
    scroll->setGeometry(0, 0, 300, 40);
    scroll->show();
    // The pair is the width hidden on the left and on the right: 1000 - 300 = 700, all on the
    // right at the start.
    EXPECT_EQ(scroll->hidden(), std::make_pair(0.0, 700.0));
    EXPECT_TRUE(scroll->isFaded());
    hover(*scroll);
    EXPECT_FALSE(scroll->leadingArrow()->isVisible()) << "at the start only the right arrow shows";
    EXPECT_TRUE(scroll->trailingArrow()->isVisible());

    QWheelEvent notch(QPointF(10, 10), scroll->mapToGlobal(QPointF(10, 10)), QPoint(0, -40), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the strip, so the scroller has to handle wheel events that arrive at its content.
    QApplication::sendEvent(strip, &notch);
    EXPECT_EQ(scroll->position(), 40) << "a notch down moves right";

    for (int i = 0; i < 5; ++i) {
        scroll->page(1);
        // Leaves time for the page movement to end before the next one.
        QTest::qWait(300);
    }
    EXPECT_EQ(scroll->position(), 700) << "paging stops at the end";
    EXPECT_FALSE(scroll->trailingArrow()->isVisible());
    EXPECT_TRUE(scroll->leadingArrow()->isVisible());
}

TEST_F(HorizontalScrollTest, ContentThatFitsNeitherFadesNorScrolls) {
    auto* strip = new QWidget;
    strip->setFixedSize(200, 26);
    auto* scroll = new TessarynHorizontalScroll(*container, strip, window.get());
    scroll->setGeometry(0, 0, 300, 26);
    scroll->show();
    hover(*scroll);
    EXPECT_FALSE(scroll->isFaded());
    EXPECT_FALSE(scroll->trailingArrow()->isVisible());
    // Without anything to scroll, the cursor stays the plain arrow.
    EXPECT_EQ(scroll->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace vd
