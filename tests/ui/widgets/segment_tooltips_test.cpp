// A segmented control whose options explain themselves: each segment its own tooltip, below it,
// without taking the taps that choose the segment.
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include "widgets_fixture.h"

namespace vd {
namespace {

class SegmentTooltipsTest : public test::WidgetsTest {};

TEST_F(SegmentTooltipsTest, EachSegmentShowsItsOwnTipAndStillTakesTheTap) {
    std::vector<int> chosen;
    auto* control = new TessarynSegmentedControl(
        *container, {"Off", "Region", "Focus"}, 0, [&](int i) { chosen.push_back(i); }, 32, 4, window.get());
    control->setGeometry(10, 10, 300, 32);
    control->setSegmentTooltips({"Nothing is blurred", "", "The camera focus blurs"});
    control->show();

    ASSERT_NE(control->tooltipArea(0), nullptr);
    EXPECT_EQ(control->tooltipArea(1), nullptr) << "an empty text makes no tooltip";
    QWidget* focus = control->tooltipArea(2);
    ASSERT_NE(focus, nullptr);
    // A segment's edges can fall between pixels, while a widget's geometry is whole. toAlignedRect
    // rounds outwards, so the area covers its segment fully.
    EXPECT_EQ(QRectF(focus->geometry()), control->segmentRect(2).toAlignedRect());
    control->resize(360, 32);
    EXPECT_EQ(QRectF(focus->geometry()), control->segmentRect(2).toAlignedRect()) << "follows a resize";

    auto* tip = focus->findChild<TessarynTooltip*>();
    ASSERT_NE(tip, nullptr);
    hover(*focus);
    ASSERT_TRUE(waitFor([&] { return tip->isShowing(); }, 1500));
    EXPECT_EQ(tip->bubble()->message(), "The camera focus blurs");
    const QRect bubble = tip->bubble()->geometry();
    // shadowMargin is subtracted because the bubble's geometry takes in its shadow, so its top may
    // lie that far above the visible edge.
    EXPECT_GT(bubble.top(), focus->mapTo(window.get(), QPoint(0, focus->height())).y() - TooltipBubble::shadowMargin)
        << "below the segment";
    unhover(*focus);

    // The clicks go to the tooltip areas that lie over the segments, not to the control, so they
    // have to pass through. The second one hits segment 0, the index the control was built with,
    // and adds nothing to chosen.
    QTest::mouseClick(focus, Qt::LeftButton, {}, focus->rect().center());
    QTest::mouseClick(control->tooltipArea(0), Qt::LeftButton, {}, control->tooltipArea(0)->rect().center());
    EXPECT_EQ(chosen, std::vector<int>{2}) << "the tap reaches the control; the selected segment stays quiet";

    // The row has to hand its tooltip texts on to the control inside it. It is made without a
    // parent, so the test deletes it itself.
    PropertyRow* row = makePropertySegmented(*container, "Colour", {"Mixed", "One"}, 0, {}, {"Each", "Every"});
    EXPECT_NE(row->findChild<TessarynSegmentedControl*>()->tooltipArea(1)->findChild<TessarynTooltip*>(), nullptr);
    delete row;
}

}  // namespace
}  // namespace vd
