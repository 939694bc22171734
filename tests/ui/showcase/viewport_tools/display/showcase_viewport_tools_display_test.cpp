#include "support/showcase_display_host.h"

#include "framework/providers/provider_container.h"
#include "services/showcase/camera/showcase_focus.h"
#include "services/showcase/camera/showcase_framing.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/screen/showcase_screen.h"
#include "ui/showcase/screen/showcase_standalone_host.h"
#include "ui/showcase/screen/showcase_viewport.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPainter>
#include <QTest>

namespace vd {
namespace {

QImage paintedIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(QColor(0x2F, 0x80, 0xED));
    return icon;
}

int brightestNear(const QImage& image, QPointF at) {
    int most = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            most = std::max(most, QColor(image.pixel(at.toPoint() + QPoint(dx, dy))).lightness());
    return most;
}

// The starter rendered live: the focus mark over it, a camera drag keyed once, then the blur region
// over the blurred picture.
TEST(ShowcaseViewportToolsDisplayTest, OverlaysAndGesturesOnTheLiveScene) {
    ShowcaseDisplayHost shown(paintedIcon);
    ProviderContainer& providers = shown.providers;
    AppIconStudioController& studio = shown.studio;
    ShowcaseStandaloneHost& host = shown.host;
    auto& workspace = providers.notifier(showcaseWorkspaceProvider);
    workspace.open("session");
    ASSERT_TRUE(QTest::qWaitFor([&] { return studio.state().showcase.has_value(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.screen() && host.screen()->viewport(); }, 20000));
    ShowcaseViewport* viewport = host.screen()->viewport();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return viewport->textureId().has_value() && viewport->status() == ShowcaseSceneStatus::ready; }, 60000));

    // A still camera on the device, in the focus blur mode.
    ShowcaseTimeline still = *studio.state().showcase;
    still.orbit = {{0, ShowcaseOrbitKey{}, {}}};
    still.settings.cameraMode = ShowcaseCameraMode::orbit;
    still.settings.blurMode = ShowcaseBlurMode::focus;
    studio.setShowcase(still);
    workspace.setFocusEditing(true);
    // The live loop draws the new state within a couple of seconds, much later under the sanitizers, so
    // the checks also wait for it.
    QTest::qWait(2000);
    std::optional<ShowcaseFocusMark> mark;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (mark = providers.read(showcaseFocusMarkProvider)).has_value(); }, 30000));
    const std::optional<QPointF> point = showcaseFrameOffset(mark->camera, viewport->frameRect(), mark->focusWorld);
    ASSERT_TRUE(point);
    const QPointF ringTop = *point - QPointF(0, showcaseApertureRingRadius(mark->lens.fStop));
    QTest::qWaitFor([&] { return brightestNear(viewport->grab().toImage(), ringTop) > 200; }, 30000);
    EXPECT_GT(brightestNear(viewport->grab().toImage(), ringTop), 200);
    saveShowcaseScreenshot(*viewport, "viewport_focus.png");

    // A drag away from the mark orbits, and its release is one undo step.
    HistoryManager& history = ShowcaseEditScope::maybeOf(viewport)->history();
    const size_t before = history.undoStack().size();
    const QPoint from = (viewport->frameRect().topLeft() + QPointF(40, 40)).toPoint();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 6; ++i) {
        const QPointF at = from + QPoint(12 * i, 3 * i);
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::qWait(30);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from + QPoint(72, 18));
    ASSERT_EQ(history.undoStack().size(), before + 1);
    EXPECT_EQ(history.undoStack().back().command->label(), "Set camera keyframe");
    EXPECT_NEAR(studio.state().showcase->orbit[0].value.yawDeg, -0.4 * 72, 1e-9);

    // The blur region: blurred outside the circle, the circle drawn over it.
    ShowcaseTimeline region = *studio.state().showcase;
    region.settings.blurMode = ShowcaseBlurMode::region;
    region.blur = {{0, ShowcaseBlurKey{0.5, 0.5, 0.3, 0.4, 0.02}, {}}};
    studio.setShowcase(region);
    QTest::qWait(2000);
    const QRectF frame = viewport->frameRect();
    const QPointF circleTop = frame.center() - QPointF(0, 0.3 * std::min(frame.width(), frame.height()));
    QTest::qWaitFor([&] { return brightestNear(viewport->grab().toImage(), circleTop) > 200; }, 30000);
    EXPECT_GT(brightestNear(viewport->grab().toImage(), circleTop), 200);
    saveShowcaseScreenshot(*viewport, "viewport_region.png");
}

}  // namespace
}  // namespace vd
