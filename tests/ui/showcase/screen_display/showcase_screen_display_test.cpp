#include "support/showcase_display_host.h"

#include "framework/providers/provider_container.h"
#include "state/showcase/edit_scope/showcase_availability.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/screen/showcase_screen.h"
#include "ui/showcase/screen/showcase_standalone_host.h"

#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QPainter>
#include <QTest>

#include <set>

namespace vd {
namespace {

// A stand-in for the design: an orange rounded square with a white mark.
QImage paintedIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&icon);
    QLinearGradient gradient(0, 0, size, size);
    gradient.setColorAt(0, QColor(0xFF, 0x8A, 0x1F));
    gradient.setColorAt(1, QColor(0xE0, 0x30, 0x50));
    painter.fillRect(icon.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(size * 0.3, size * 0.3, size * 0.4, size * 0.4));
    return icon;
}

TEST(ShowcaseScreenDisplayTest, ANewProjectOpensOnTheStarterRenderedLive) {
    ShowcaseDisplayHost shown(paintedIcon);
    ProviderContainer& providers = shown.providers;
    AppIconStudioController& studio = shown.studio;
    ShowcaseStandaloneHost& host = shown.host;
    providers.notifier(showcaseWorkspaceProvider).open("session");

    ASSERT_TRUE(QTest::qWaitFor([&] { return studio.state().showcase.has_value(); }, 10000));
    EXPECT_EQ(studio.state().showcase->settings.deviceId, "phone_island");
    ShowcaseScreen* screen = host.screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(ShowcaseEditScope::maybeOf(screen)->history().undoStack().empty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->viewport() != nullptr; }, 20000));
    ShowcaseViewport* viewport = screen->viewport();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return viewport->textureId().has_value() && viewport->status() == ShowcaseSceneStatus::ready; }, 60000));
    // The loading notice goes with it: the scene came up after the viewport was made (its home
    // screen is drawn on another thread), and the viewport heard so.
    QWidget* notice = viewport->findChild<QWidget*>(QStringLiteral("showcase-status"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }, 10000));

    // The frame comes to show a rendered scene, not the flat placeholder; under the sanitizers the first
    // frames reach the widget long after the scene reports ready.
    const auto colourCount = [&] {
        const QImage shot = viewport->grab().toImage();
        const QRect frame = viewport->frameRect().toAlignedRect().adjusted(4, 4, -4, -4);
        std::set<QRgb> colours;
        for (int y = frame.top(); y < frame.bottom(); y += 7)
            for (int x = frame.left(); x < frame.right(); x += 7) colours.insert(shot.pixel(x, y) & 0xF0F0F0u);
        return colours.size();
    };
    QTest::qWaitFor([&] { return colourCount() > 20u; }, 60000);
    saveShowcaseScreenshot(host, "showcase_screen.png");
    EXPECT_GT(colourCount(), 20u);
}

TEST(ShowcaseScreenDisplayTest, AForcedRendererFailureShowsTheUnavailableCard) {
    setShowcaseRendererForcedUnavailable(true);
    ShowcaseDisplayHost shown(paintedIcon);
    ProviderContainer& providers = shown.providers;
    ShowcaseStandaloneHost& host = shown.host;
    providers.notifier(showcaseWorkspaceProvider).open("session");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return host.screen() && host.screen()->findChild<QWidget*>(QStringLiteral("showcase-unavailable"))->isVisible();
    }));
    EXPECT_FALSE(host.screen()->findChild<QWidget*>(QStringLiteral("showcase-export"))->isVisible());
    saveShowcaseScreenshot(host, "showcase_unavailable.png");
    setShowcaseRendererForcedUnavailable(false);
}

}  // namespace
}  // namespace vd
