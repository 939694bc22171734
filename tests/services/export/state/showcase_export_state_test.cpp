// The export state machine and the two export preferences.
#include "services/export/state/showcase_export_notifier.h"
#include "services/export/state/showcase_export_preferences.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(ShowcaseExportNotifierTest, RunsOneExportAtATimeAndIgnoresLateCalls) {
    ProviderContainer container;
    ShowcaseExportNotifier& exports = container.notifier(showcaseExportProvider);
    const VideoExportCancelTokenPtr token = exports.begin(ShowcaseExportKind::video, 181);
    ASSERT_NE(token, nullptr);
    exports.progress(5, 181);
    EXPECT_EQ(exports.begin(ShowcaseExportKind::frame, 1), nullptr);
    EXPECT_EQ(container.read(showcaseExportProvider),
              (ShowcaseExportState{ShowcaseExportPhase::rendering, ShowcaseExportKind::video, 5, 181, false}));

    exports.cancel();
    EXPECT_TRUE(token->isCancelled());
    EXPECT_TRUE(container.read(showcaseExportProvider).cancelling);
    exports.finishing();
    EXPECT_EQ(container.read(showcaseExportProvider).phase, ShowcaseExportPhase::finishing);

    exports.end();
    EXPECT_EQ(container.read(showcaseExportProvider), ShowcaseExportState{});
    EXPECT_EQ(exports.token(), nullptr);
    exports.progress(9, 9);
    exports.finishing();
    exports.cancel();
    EXPECT_EQ(container.read(showcaseExportProvider), ShowcaseExportState{});

    // A new export gets a new token, untouched by the earlier cancel.
    const VideoExportCancelTokenPtr next = exports.begin(ShowcaseExportKind::frame, 1);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isCancelled());
    exports.end();
    EXPECT_EQ(container.read(showcaseExportProvider).kind, ShowcaseExportKind::video);
}

TEST(ShowcaseExportPreferencesTest, ResolutionWireNames) {
    EXPECT_EQ(showcaseExportResolutionFromWire("4k"), ShowcaseExportResolution::p4k);
    EXPECT_EQ(showcaseExportResolutionFromWire("1080p"), ShowcaseExportResolution::p1080);
    EXPECT_EQ(showcaseExportResolutionFromWire("4K"), ShowcaseExportResolution::p1080);
    EXPECT_EQ(showcaseExportResolutionFromWire(""), ShowcaseExportResolution::p1080);
    EXPECT_EQ(shortEdgeOf(ShowcaseExportResolution::p4k), 2160);
}

TEST(ShowcaseExportPreferencesTest, LoadsTheStoredChoicesAndWritesNewOnes) {
    auto prefs = std::make_shared<MemoryPreferenceStore>();
    {
        ProviderContainer container{{preferenceStoreProvider.overrideWithValue(prefs)}};
        EXPECT_EQ(container.read(showcaseExportResolutionProvider), ShowcaseExportResolution::p1080);
        EXPECT_FALSE(container.read(showcaseExportAntialiasingProvider));
        container.notifier(showcaseExportResolutionProvider).set(ShowcaseExportResolution::p4k);
        container.notifier(showcaseExportAntialiasingProvider).set(true);
        EXPECT_EQ(container.read(showcaseExportResolutionProvider), ShowcaseExportResolution::p4k);
    }
    EXPECT_EQ(prefs->getString(kShowcaseExportResolutionKey), "4k");
    EXPECT_EQ(prefs->getBool(kShowcaseExportEnhancedAaKey), true);
    ProviderContainer again{{preferenceStoreProvider.overrideWithValue(prefs)}};
    EXPECT_EQ(again.read(showcaseExportResolutionProvider), ShowcaseExportResolution::p4k);
    EXPECT_TRUE(again.read(showcaseExportAntialiasingProvider));

    prefs->setString(kShowcaseExportResolutionKey, "8k");
    prefs->setString(kShowcaseExportEnhancedAaKey, "yes");
    ProviderContainer odd{{preferenceStoreProvider.overrideWithValue(prefs)}};
    EXPECT_EQ(odd.read(showcaseExportResolutionProvider), ShowcaseExportResolution::p1080);
    EXPECT_FALSE(odd.read(showcaseExportAntialiasingProvider));
}

}  // namespace
}  // namespace vd
