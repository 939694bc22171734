// What the live viewport shows on the real 3D renderer: the scene is said to be on screen only once
// the viewport paints its device on the project's backdrop, and the scenes of those who borrow the
// renderer (template previews, stills) never reach it, neither while they render nor as the
// viewport's own scene comes back.
#include "support/showcase_display_host.h"

#include "framework/logging/log_capture.h"
#include "framework/providers/provider_container.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/screen/showcase_screen.h"
#include "ui/showcase/screen/showcase_standalone_host.h"
#include "ui/showcase/screen/showcase_viewport.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <string>

namespace vd {
namespace {

constexpr int kSceneCapMs = 120000;
constexpr const char* kOnScreen = "the 3D scene is on screen";
// A borrower's backdrop no project here has.
constexpr QRgb kBorrowedBackdrop = 0xFFFFFFFFu;

QImage orangeIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(QColor(0xF0, 0x90, 0x20));
    return icon;
}

// What the viewport's frame shows: how much of it is the device's dark body, and its backdrop (the
// colour of its top-left corner).
struct FrameLook {
    double darkShare = 0;
    QRgb backdrop = 0;
};

FrameLook lookOf(ShowcaseViewport& viewport) {
    const QImage shot = viewport.grab().toImage();
    const QRect frame = viewport.frameRect().toAlignedRect().adjusted(6, 6, -6, -6);
    int dark = 0, all = 0;
    for (int y = frame.top(); y < frame.bottom(); y += 3)
        for (int x = frame.left(); x < frame.right(); x += 3, ++all) {
            const QColor c = shot.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) < 70) ++dark;
        }
    return FrameLook{all ? double(dark) / all : 0, shot.pixel(frame.topLeft() + QPoint(4, 4))};
}

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
           std::abs(qBlue(a) - qBlue(b)) < 24;
}

// A render through the scene lease as a template preview makes it: its own shot, here on a white
// backdrop, captured, then given back.
Task<bool> borrowedRender(ProviderContainer& providers) {
    std::optional<ShowcaseSceneLease> lease = co_await showcaseSceneLease(providers);
    if (!lease) co_return false;
    std::optional<ShowcaseShot> shot = providers.read(showcaseShotProvider);
    bool ok = false;
    if (shot) {
        shot->backdropColor = kBorrowedBackdrop;
        shot->backdropMode = ShowcaseBackdropMode::studio;
        shot->backdropGradient.reset();
        shot->backdropImage.reset();
        ok = co_await lease->driver->applyScene(*shot, true);
        if (ok) ok = !(co_await ShowcaseRenderer::instance().renderFrame(lease->driver->stateFor(*shot), QSize(320, 180)))
                          .isEmpty();
        // As a still does, which encodes its picture before it gives the scene back.
        co_await QCoro::sleepFor(std::chrono::milliseconds(600));
    }
    lease->release();
    co_return ok;
}

// Three in a row; `done` once they ended, `ok` when each rendered.
Task<void> borrowedRenders(ProviderContainer* providers, bool* ok, bool* done) {
    *ok = true;
    for (int i = 0; i < 3 && *ok; ++i) *ok = co_await borrowedRender(*providers);
    *done = true;
}

TEST(ShowcaseViewportFramesDisplayTest, TheSceneIsOnScreenWithItsDeviceAndNoBorrowersFrameReachesTheViewport) {
    LogCapture log;
    ShowcaseDisplayHost shown(orangeIcon);
    ProviderContainer& providers = shown.providers;
    ShowcaseStandaloneHost& host = shown.host;
    providers.notifier(showcaseWorkspaceProvider).open("session");
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.screen() && host.screen()->viewport(); }, kSceneCapMs));
    ShowcaseViewport& viewport = *host.screen()->viewport();

    // Looked at the moment it is said, before the renderer draws another frame.
    FrameLook said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!log.contains(kOnScreen)) return false;
            said = lookOf(viewport);
            return true;
        },
        kSceneCapMs));
    // The scene as it stays once nothing changes any more.
    QTest::qWait(3000);
    const FrameLook settled = lookOf(viewport);
    saveShowcaseScreenshot(host, "showcase_viewport_on_screen.png");
    ASSERT_GT(settled.darkShare, 0.01) << "the settled scene shows no device";
    EXPECT_GT(said.darkShare, settled.darkShare / 2) << "said to be on screen before the device was drawn";
    EXPECT_TRUE(near(said.backdrop, settled.backdrop))
        << std::hex << "said to be on screen on the backdrop " << said.backdrop << ", which then became "
        << settled.backdrop;
    ASSERT_FALSE(near(settled.backdrop, kBorrowedBackdrop));

    // Borrowers render on another backdrop, three times in a row; the viewport is looked at on
    // every turn of the event loop meanwhile and for a second after.
    bool rendered = false, done = false;
    Task<void> borrowing = borrowedRenders(&providers, &rendered, &done);
    int looks = 0, borrowed = 0;
    QElapsedTimer after;
    while (!done || !after.isValid() || after.elapsed() < 1000) {
        if (done && !after.isValid()) after.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ++looks;
        if (near(lookOf(viewport).backdrop, kBorrowedBackdrop)) ++borrowed;
    }
    EXPECT_TRUE(rendered);
    EXPECT_EQ(borrowed, 0) << "of " << looks << " looks at the viewport";
    EXPECT_TRUE(QTest::qWaitFor([&] { return near(lookOf(viewport).backdrop, settled.backdrop); }, 10000));
}

}  // namespace
}  // namespace vd
