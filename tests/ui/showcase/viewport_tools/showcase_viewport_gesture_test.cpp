#include "ui/showcase/screen/showcase_viewport.h"

#include "framework/providers/provider_container.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

namespace vd {
namespace {

// On the screen's own viewport (no catalog, so no 3D engine starts): a drag orbits the camera and
// its release is one "Set camera keyframe" step.
TEST(ShowcaseViewportGestureTest, ADragInTheViewportOrbitsAndKeysTheCameraOnce) {
    ProviderContainer providers{
        {showcaseReadyCatalogProvider.overrideWithValue(AsyncValue<ShowcaseAssetCatalog>::loading())}};
    AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
    AppIconStudioControllerEdits edits{studio};
    HistoryManager history{providers.notifier(showcaseHistoryStateProvider)};
    studio.setShowcase(ShowcaseTimeline{});
    providers.notifier(showcaseWorkspaceProvider).open("s");
    QWidget host;
    new ShowcaseEditScope(history, CommandContext{.appIconStudio = &edits}, &host);
    auto* viewport = new ShowcaseViewport(providers, &host);
    host.resize(600, 800);
    viewport->resize(600, 800);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    const QPoint from = viewport->frameRect().center().toPoint();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 5; ++i) {
        const QPointF at = from + QPoint(10 * i, -4 * i);
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    EXPECT_TRUE(providers.read(showcaseWorkspaceProvider).pendingCamera);
    EXPECT_EQ(history.undoStack().size(), 0u);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from + QPoint(50, -20));

    ASSERT_EQ(history.undoStack().size(), 1u);
    EXPECT_EQ(history.undoStack().back().command->label(), "Set camera keyframe");
    const ShowcaseTimeline& showcase = *studio.state().showcase;
    ASSERT_EQ(showcase.orbit.size(), 1u);
    EXPECT_NEAR(showcase.orbit[0].value.yawDeg, -0.4 * 50, 1e-9);
    EXPECT_NEAR(showcase.orbit[0].value.pitchDeg, -0.4 * 20, 1e-9);
    EXPECT_FALSE(providers.read(showcaseWorkspaceProvider).pendingCamera);
}

}  // namespace
}  // namespace vd
