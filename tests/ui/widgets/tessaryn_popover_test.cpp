/*
 * Tests popovers mounted over a window: how far a drag may carry one, when a press outside closes
 * it, how it keeps to a target widget, and how it looks. showTessarynPopover puts the content in a
 * frame and returns a controller, through which the tests read the geometry, drag and dismiss. The
 * place comes either from a fixed left and top or from a widget to follow.
 */
#include "ui/widgets/tessaryn_popover.h"

#include "ui/widgets/property/property_row.h"
#include "ui/widgets/tessaryn_card.h"

#include "widgets_fixture.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vd {
namespace {

TEST(PopoverDrag, KeepsFortyPixelsOnScreen) {
    const QRectF frame(0, 0, 800, 600);
    const QRectF content(100, 100, 200, 150);
    EXPECT_EQ(acceptedPopoverDrag(content, frame, {10, 20}), QPointF(10, 20));
    // The result is an offset, not a position. The left edge may get as far as 800 - 40 = 760 and
    // starts at 100, so 660 of the 5000 is accepted.
    EXPECT_EQ(acceptedPopoverDrag(content, frame, {5000, 0}), QPointF(760 - 100, 0)) << "40 px stay on the right";
    // The left edge may get to -160, which leaves the right edge of the 200 px content at 40. From
    // 100 that is an offset of -260.
    EXPECT_EQ(acceptedPopoverDrag(content, frame, {-5000, 0}), QPointF(-200 + 40 - 100, 0));
    EXPECT_EQ(acceptedPopoverDrag(content, frame, {0, -5000}), QPointF(0, -100)) << "the top stays in the window";
    EXPECT_EQ(acceptedPopoverDrag(content, frame, {0, 5000}), QPointF(0, 560 - 100));
    // A frame 30 px high cannot keep 40 px in view, so the lower limit of 30 - 40 = -10 lies above
    // the upper one of 0 and the vertical offset becomes 0.
    EXPECT_EQ(acceptedPopoverDrag(content, QRectF(0, 0, 800, 30), {0, 10}), QPointF(0, 0)) << "no room: no move";
}

class PopoverTest : public test::WidgetsTest {};

TEST_F(PopoverTest, OutsidePressesDismissOnceUnlessKeptOpenAndStillArrive) {
    auto* beneath = new QWidget(window.get());
    beneath->setGeometry(400, 400, 200, 100);
    beneath->show();
    bool keep = true;
    int dismissed = 0;
    auto* content = new QLabel("popover");
    content->setFixedSize(120, 60);
    // With nothing to follow, 20 is the left and 30 the top of the frame, which takes its size
    // from the content.
    QPointer<TessarynPopoverController> popover = showTessarynPopover(
        content, window.get(), std::nullopt, [&] { return keep; }, 20.0, [&] { ++dismissed; }, 30.0);
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->frame()->geometry(), QRect(20, 30, 120, 60));
    QTest::mouseClick(content, Qt::LeftButton);
    QTest::mouseClick(beneath, Qt::LeftButton);
    EXPECT_EQ(dismissed, 0) << "kept open";
    // The callback is asked at the time of a press, not when the popover opens, so changing the
    // flag affects the one already up.
    keep = false;
    QTest::mouseClick(beneath, Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    // The QPointer is null if the controller has been deleted by now. If it is still there, a
    // second dismissal must not report again.
    if (popover) popover->dismiss();
    EXPECT_EQ(dismissed, 1) << "dismissed at most once";
}

TEST_F(PopoverTest, AFollowingPopoverHangsUnderItsTargetAndDrags) {
    auto* button = new QWidget(window.get());
    button->setGeometry(500, 40, 90, 30);
    button->show();
    auto* content = new QWidget();
    content->setFixedSize(240, 160);
    TessarynPopoverController* popover =
        showTessarynPopover(content, window.get(), TessarynPopoverFollow{button}, {}, std::nullopt, {});
    // Its top-right corner 6 px below the button's bottom-right corner.
    EXPECT_EQ(popover->frame()->geometry().topLeft(), QPoint(590 - 240, 76));
    // The target's right edge goes from 590 to 610, while the top stays at 40 + 30 + 6 = 76. No
    // event loop runs before the check, so the frame has to move within this call.
    button->move(520, 40);
    EXPECT_EQ(popover->frame()->geometry().topLeft(), QPoint(610 - 240, 76)) << "follows its target";
    button->hide();
    EXPECT_FALSE(popover->frame()->isVisible());
    button->show();
    // A following popover can be dragged too, under the same limits: of the 5000 px upwards only
    // 76 are accepted, which puts the top at 0.
    popover->drag({0, -5000});
    EXPECT_EQ(popover->frame()->geometry().top(), 0);
    popover->dismiss();
}

TEST_F(PopoverTest, ScreenshotOfAPopover) {
    window->resize(520, 360);
    auto* page = new test::PatternBackdrop(window.get());
    page->setGeometry(window->rect());
    page->show();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new TessarynPopoverDragHandle(*container));
    column->addWidget(new PropertyGroupLabel(*container, "Export"));
    column->addWidget(makePropertySegmented(*container, "Format", {"MP4", "MOV", "GIF"}, 0, [](int) {}));
    column->addWidget(makePropertyValue(*container, "Size", "1080 x 1920"));
    TessarynCardOptions options;
    options.bodyPadding = QMargins(14, 6, 14, 14);
    auto* card = new TessarynCard(*container, body, options);
    card->setFixedWidth(280);
    showTessarynPopover(card, window.get(), std::nullopt, {}, 120.0, {}, 60.0);
    // The handle's height is valid only after the layout has run.
    QTest::qWait(30);
    auto* handle = card->findChild<TessarynPopoverDragHandle*>();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->height(), 14) << handle->geometry().x() << "," << handle->geometry().y() << " "
                                    << handle->width();
    snapshot(*window, "popover_dark");
}

}  // namespace
}  // namespace vd
