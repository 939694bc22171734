/*
 * Checks the export pill, its progress bar and the export panel by driving the providers they
 * listen to, with no real export running. The pill tests move the export notifier through begin,
 * progress and end, then read the pill back; a cancel travels the other way, from the pill to the
 * token that begin returned. The bar is painted straight into an image and judged by its pixels.
 * The panel test changes timeline, playhead and resolution, and expects the text to follow.
 */
#include "ui/showcase/export_panel/showcase_export_pill.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "services/export/state/showcase_export_preferences.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/export_panel/showcase_export_panel.h"
#include "ui/widgets/tessaryn_buttons.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace vd {
namespace {

// The resolution and anti-aliasing choices stay in memory, away from the user's settings.
std::vector<Override> memoryPreferences() {
    return {preferenceStoreProvider.overrideWithValue(
        std::shared_ptr<PreferenceStore>(std::make_shared<MemoryPreferenceStore>()))};
}

TEST(ShowcaseExportPillTest, MessagesFollowTheExportState) {
    using Phase = ShowcaseExportPhase;
    using Kind = ShowcaseExportKind;
    struct Case {
        ShowcaseExportState state;
        QString message;
    };
    // The state counts finished frames while the text names the one in work, so 0 of 181 reads as
    // frame 1. With all 181 done the number stays at 181 and does not run on to 182. The last row
    // shows that cancelling wins over the phase's own text.
    const Case cases[] = {
        {{Phase::rendering, Kind::video, 0, 181, false}, "Rendering frame 1 of 181"},
        {{Phase::rendering, Kind::video, 181, 181, false}, "Rendering frame 181 of 181"},
        {{Phase::rendering, Kind::frame, 0, 1, false}, "Rendering frame..."},
        {{Phase::finishing, Kind::video, 181, 181, false}, "Finishing video..."},
        {{Phase::finishing, Kind::video, 181, 181, true}, "Stopping..."},
    };
    for (const Case& c : cases) EXPECT_EQ(ShowcaseExportPill::messageFor(c.state), c.message);
}

TEST(ShowcaseExportPillTest, OnlyARenderingVideoCanBeCancelledAndOnlyOnce) {
    ProviderContainer providers(memoryPreferences());
    ShowcaseExportPill pill(providers);
    // The pill was built before this notifier is used, so what it shows below comes from following
    // the state and not from its construction.
    ShowcaseExportNotifier& exports = providers.notifier(showcaseExportProvider);
    EXPECT_TRUE(pill.isHidden());

    // A frame does not read the token: cancelling it would still end in "Saved".
    ASSERT_TRUE(exports.begin(ShowcaseExportKind::frame, 1));
    EXPECT_FALSE(pill.isHidden());
    EXPECT_FALSE(pill.cancelButton()->isActive());
    EXPECT_FALSE(pill.bar()->isVisibleTo(&pill));
    // Called directly, past the inactive button, to show that cancel itself refuses a frame export
    // and leaves the state untouched.
    pill.cancel();
    EXPECT_FALSE(providers.read(showcaseExportProvider).cancelling);
    // The frame export has to end before the video one begins, and the pill hides again in
    // between.
    exports.end();
    EXPECT_TRUE(pill.isHidden());

    VideoExportCancelTokenPtr token = exports.begin(ShowcaseExportKind::video, 181);
    exports.progress(90, 181);
    EXPECT_TRUE(pill.cancelButton()->isActive());
    EXPECT_TRUE(pill.bar()->isVisibleTo(&pill));
    // 90 of 181 frames gives a fraction of about 0.497.
    EXPECT_NEAR(pill.bar()->fraction(), 90.0 / 181, 1e-9);
    pill.cancel();
    // The token is what the exporter holds, so the request must reach it as well as the pill's
    // text. The inactive button then keeps a second request from being made.
    EXPECT_TRUE(token->isCancelled());
    EXPECT_EQ(pill.message(), "Stopping...");
    EXPECT_FALSE(pill.cancelButton()->isActive());
}

TEST(ShowcaseExportPillTest, TheBarFillsItsLeftPartWithTheWholeGradient) {
    const QColor track(10, 10, 10);
    const LinearGradientStyle fill = LinearGradientStyle::horizontal({0xFFFF0000u, 0xFF0000FFu});
    // Starts from white, so a pixel equal to the track colour proves that the bar painted it.
    auto paint = [&](double fraction) {
        QImage image(100, 4, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ShowcaseExportBar::paintBar(painter, QSizeF(100, 4), fraction, track, fill);
        return image;
    };
    EXPECT_EQ(paint(0).pixelColor(50, 2), track);
    const QImage half = paint(0.5);
    // At 0.5 the fill ends at x = 50, so x = 75 still shows the track.
    EXPECT_EQ(half.pixelColor(75, 2), track);
    // The left quarter of the gradient is mostly red: the gradient spans the whole bar.
    EXPECT_GT(half.pixelColor(25, 2).red(), half.pixelColor(25, 2).blue());
    // At x = 95 a full bar is about 95 % of the way to blue, roughly 243 of 255.
    EXPECT_GT(paint(1).pixelColor(95, 2).blue(), 200);
}

TEST(ShowcaseExportPanelTest, TheSummaryFollowsTheResolutionAndThePanelNeedsAShowcase) {
    ProviderContainer providers(memoryPreferences());
    // With no Showcase in the studio the panel takes no room and has no summary.
    ShowcaseExportPanel empty(providers, {}, {});
    EXPECT_EQ(empty.size(), QSize(0, 0));
    EXPECT_TRUE(empty.summary().isEmpty());

    ShowcaseTimeline t;
    t.settings = t.settings.copyWith({.durationMs = 6000, .fps = 30, .aspect = ShowcaseAspect::portrait9x16});
    providers.notifier(appIconStudioProvider).setShowcase(t);
    // The playhead at 1234 ms is shown with two decimals, as 1.23 s.
    providers.notifier(showcaseWorkspaceProvider).advanceTo(1234);
    providers.notifier(showcaseExportResolutionProvider).set(ShowcaseExportResolution::p1080);
    bool video = false;
    ShowcaseExportPanel panel(providers, [&] { video = true; }, {});
    EXPECT_EQ(panel.summary(), QString::fromUtf8("6.0 s · 30 fps · 1080 x 1920"));
    EXPECT_EQ(panel.frameLine(), "Frame at 1.23 s");
    EXPECT_EQ(panel.width(), ShowcaseExportPanel::panelWidth);
    // The panel already exists here, so the new size shows that it follows the provider. For 9:16
    // the short side is the width: 1080 x 1920 doubles to 2160 x 3840.
    providers.notifier(showcaseExportResolutionProvider).set(ShowcaseExportResolution::p4k);
    EXPECT_EQ(panel.summary(), QString::fromUtf8("6.0 s · 30 fps · 2160 x 3840"));
    auto* button = panel.findChild<TessarynCtaButton*>(QStringLiteral("showcase-export-video"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isActive());
}

}  // namespace
}  // namespace vd
