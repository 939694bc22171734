#include "ui/widgets/tour_anchor_registry.h"

#include "ui/widgets/tessaryn_floating_panel.h"
#include "ui/widgets/tessaryn_popover.h"

#include "widgets_fixture.h"

#include <QLabel>

namespace vd {
namespace {

class TourAnchorTest : public test::WidgetsTest {};

bool holds(const std::vector<QWidget*>& anchors, QWidget* widget) {
    return std::find(anchors.begin(), anchors.end(), widget) != anchors.end();
}

TEST_F(TourAnchorTest, MountedPopoversAndPanelsAreAnchoredUntilTheyGo) {
    TourAnchorRegistry& registry = TourAnchorRegistry::instance();
    const size_t avoidsBefore = registry.avoids().size();
    QPointer<TessarynPopoverController> popover = showTessarynPopover(new QLabel("Pick"), window.get());
    ASSERT_TRUE(popover);
    QPointer<QWidget> frame = popover->frame();
    EXPECT_TRUE(holds(registry.avoids(), frame));
    popover->dismiss();
    QTest::qWait(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(registry.avoids().size(), avoidsBefore) << "closing the popover removes its key";

    FloatingPanelSpec spec;
    spec.id = "tour-test";
    spec.title = "Panel";
    FloatingPanelShell* panel = TessarynFloatingPanel::show(window.get(), *container, spec,
                                                            [](std::function<void()>) { return new QLabel("Body"); });
    EXPECT_TRUE(holds(registry.covers(), panel));
    TessarynFloatingPanel::close("tour-test");
    QTest::qWait(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(holds(registry.covers(), panel));
}

}  // namespace
}  // namespace vd
