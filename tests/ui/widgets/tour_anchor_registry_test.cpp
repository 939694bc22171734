/*
 * Tests a shared registry with two groups of widgets and keys: popover frames are found among the
 * avoids and floating panels among the covers for as long as they exist. The registry is one
 * instance used by all these tests, so they compare with an earlier count or remove the keys they
 * added. Closing a popover or panel leaves its deletion to a later turn, so the tests send the
 * deferred deletions themselves before they expect an entry to be gone.
 */
#include "ui/widgets/tour_anchor_registry.h"

#include "ui/widgets/tessaryn_floating_panel.h"
#include "ui/widgets/tessaryn_popover.h"

#include "widgets_fixture.h"

#include <QLabel>

#include <algorithm>

namespace vd {
namespace {

class TourAnchorTest : public test::WidgetsTest {};

// Compares addresses and never follows them, so it may also be asked about a panel that has
// already been deleted.
bool holds(const std::vector<QWidget*>& anchors, QWidget* widget) {
    return std::find(anchors.begin(), anchors.end(), widget) != anchors.end();
}

TEST_F(TourAnchorTest, MountedPopoversAndPanelsAreAnchoredUntilTheyGo) {
    TourAnchorRegistry& registry = TourAnchorRegistry::instance();
    // Taken before the popover opens, since other entries may already be there.
    const size_t avoidsBefore = registry.avoids().size();
    QPointer<TessarynPopoverController> popover = showTessarynPopover(new QLabel("Pick"), window.get());
    ASSERT_TRUE(popover);
    QPointer<QWidget> frame = popover->frame();
    EXPECT_TRUE(holds(registry.avoids(), frame));
    popover->dismiss();
    QTest::qWait(20);
    // Carries out pending deleteLater calls now, without relying on a main event loop, which a
    // test body does not have beneath it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(registry.avoids().size(), avoidsBefore) << "closing the popover removes its key";

    FloatingPanelSpec spec;
    // The id is the handle by which close and isOpen find the panel, with no need for its pointer.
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

long occurrences(const std::vector<QString>& keys, const QString& key) {
    return std::count(keys.begin(), keys.end(), key);
}

TEST_F(TourAnchorTest, KeysAreCountedOneOccurrenceAtATime) {
    TourAnchorRegistry& registry = TourAnchorRegistry::instance();
    // What is left is the number added less the number removed, but never below 0. In {1, 2, 0}
    // the second removal finds nothing and has no effect, and in {0, 1, 0} the first one already
    // does.
    const struct {
        int added;
        int removed;
        long left;
    } cases[] = {{2, 1, 1}, {1, 1, 0}, {1, 2, 0}, {0, 1, 0}, {3, 1, 2}};
    // Each round ends by removing what is left of the key, or it would be counted in the next
    // case.
    for (const auto& c : cases) {
        for (int i = 0; i < c.added; ++i) registry.addCoverKey("counted");
        for (int i = 0; i < c.removed; ++i) registry.removeCoverKey("counted");
        EXPECT_EQ(occurrences(registry.coverKeys(), "counted"), c.left)
            << c.added << " added, " << c.removed << " removed";
        while (occurrences(registry.coverKeys(), "counted") > 0) registry.removeCoverKey("counted");
    }
    registry.addAvoidKey("a");
    registry.addAvoidKey("b");
    registry.addAvoidKey("a");
    // Must take out one of the two equal keys and leave the other, and not touch "b".
    registry.removeAvoidKey("a");
    EXPECT_EQ(occurrences(registry.avoidKeys(), "a"), 1);
    EXPECT_EQ(occurrences(registry.avoidKeys(), "b"), 1);
    registry.removeAvoidKey("a");
    registry.removeAvoidKey("b");
}

TEST_F(TourAnchorTest, AReopenedPanelKeepsOneKeyOnceItsOldCopyIsGone) {
    TourAnchorRegistry& registry = TourAnchorRegistry::instance();
    FloatingPanelSpec spec;
    spec.id = "generate";
    spec.title = "Generate";
    const auto show = [&] {
        return TessarynFloatingPanel::show(window.get(), *container, spec,
                                           [](std::function<void()>) { return new QLabel("Body"); });
    };
    // Closing it while it is not open does nothing.
    TessarynFloatingPanel::close("generate");
    EXPECT_EQ(occurrences(registry.coverKeys(), "generate"), 0);

    // A QPointer, so that it turns null when the first panel is really deleted.
    QPointer<FloatingPanelShell> first = show();
    FloatingPanelShell* second = show();  // closes the first, which goes on the next turn
    // The new panel adds its key before the old one has given up its own, so for a moment there
    // are two. This is why keys are counted: in a plain set, the late removal by the old panel
    // would take away the key of the one still open.
    EXPECT_EQ(occurrences(registry.coverKeys(), "generate"), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(occurrences(registry.coverKeys(), "generate"), 1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(holds(registry.covers(), second));

    TessarynFloatingPanel::close("layer-style");  // another panel, not open
    EXPECT_TRUE(TessarynFloatingPanel::isOpen("generate"));
    TessarynFloatingPanel::close("generate");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(TessarynFloatingPanel::isOpen("generate"));
    EXPECT_EQ(occurrences(registry.coverKeys(), "generate"), 0);
    // Closing a second time must not remove anything further or bring the key back.
    TessarynFloatingPanel::close("generate");
    EXPECT_EQ(occurrences(registry.coverKeys(), "generate"), 0);
}

}  // namespace
}  // namespace vd
