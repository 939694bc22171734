/*
 * Checks how a document state takes over the watermark preset held in the app preferences. The
 * test stores a preset and its logo bytes through the notifier, seeds states from the same
 * container and reads the settings back; the logo goes in as bytes and comes out as an asset id
 * that the shared logo cache resolves.
 */
#include "vireldeck_app/app/watermark_preset_seed.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "engine/watermark/document_watermark_settings.h"
#include "engine/watermark/watermark_logo_cache.h"
#include "services/storage/storage_test_support.h"
#include "state/preferences/app_preferences_notifier.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

class WatermarkPresetSeed : public test::AppDataFolders {};

TEST_F(WatermarkPresetSeed, ANewDocumentTakesTheEnabledPresetWithAFreshLogoUnlessItHasItsOwn) {
    ProviderContainer container({preferenceStoreProvider.overrideWithValue(
        std::shared_ptr<PreferenceStore>(std::make_shared<MemoryPreferenceStore>()))});
    AppPreferencesNotifier& preferences = container.notifier(appPreferencesProvider);
    // Starts from the current preferences and replaces both preset fields, so passing nullopt also
    // clears the logo left by an earlier call.
    const auto keep = [&](bool enabled, std::optional<FileBytes> logo) {
        WatermarkSettings preset;
        preset.enabled = enabled;
        preset.text = "Studio";
        AppPreferences next = preferences.state();
        next.watermarkPreset = preset.toJson();
        next.watermarkPresetLogoBytes = std::move(logo);
        preferences.setState(next);
    };

    keep(true, FileBytes{1, 2, 3});
    const WatermarkSettings first = watermarkSettingsOf(seedWatermarkPreset(container, {}).watermark);
    const WatermarkSettings second = watermarkSettingsOf(seedWatermarkPreset(container, {}).watermark);
    EXPECT_TRUE(first.enabled);
    EXPECT_EQ(first.text, "Studio");
    // Stops the test before the ids are dereferenced below.
    ASSERT_TRUE(first.logoAssetId && second.logoAssetId);
    EXPECT_NE(*first.logoAssetId, *second.logoAssetId) << "each document gets its own logo";
    EXPECT_EQ(WatermarkLogoCache::instance().storedBytes(*first.logoAssetId), QByteArray("\x01\x02\x03", 3));

    keep(true, std::nullopt);
    EXPECT_FALSE(watermarkSettingsOf(seedWatermarkPreset(container, {}).watermark).logoAssetId);

    // A document with a watermark of its own, or a preset that is off, changes nothing.
    EditorDocumentState own;
    WatermarkSettings mine;
    mine.text = "Mine";
    own.watermark = std::make_shared<DocumentWatermarkSettings>(mine);
    // The enabled "Studio" preset is still stored here, and the pointers are compared, so the
    // document must keep its very own object and not an equal copy.
    EXPECT_EQ(seedWatermarkPreset(container, own).watermark, own.watermark);
    // Logo bytes are present, so the enabled flag alone has to stop the seeding, which leaves no
    // watermark at all.
    keep(false, FileBytes{1});
    EXPECT_EQ(seedWatermarkPreset(container, {}).watermark, nullptr);
}

}  // namespace
}  // namespace vd
