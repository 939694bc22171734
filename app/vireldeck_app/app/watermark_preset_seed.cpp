/*
 * Gives a document the user's saved watermark preset, and returns it unchanged if it has its own
 * watermark or if the preset is absent, unreadable or disabled.
 */
#include "vireldeck_app/app/watermark_preset_seed.h"

#include "core/utils/id_generator.h"
#include "framework/logging/log.h"
#include "framework/providers/provider_container.h"
#include "engine/watermark/document_watermark_settings.h"
#include "engine/watermark/watermark_logo_cache.h"
#include "state/preferences/app_preferences_notifier.h"

#include <QByteArray>

#include <exception>

namespace vd {

EditorDocumentState seedWatermarkPreset(ProviderContainer& container, EditorDocumentState document) {
    const WatermarkSettings own = watermarkSettingsOf(document.watermark);
    // A watermark that is switched off but has text or a logo still counts as the document's own
    // and is kept.
    if (own.enabled || !own.text.empty() || own.logoAssetId) return document;
    const AppPreferences& preferences = container.read(appPreferencesProvider);
    if (!preferences.watermarkPreset) return document;
    WatermarkSettings preset;
    try {
        preset = WatermarkSettings::fromJson(*preferences.watermarkPreset);
    } catch (const std::exception& error) {
        logWarning("[watermark]", std::string("the saved watermark preset is unreadable - ") + error.what());
        return document;
    }
    if (!preset.enabled) return document;
    std::optional<std::string> logo;
    if (const auto& bytes = preferences.watermarkPresetLogoBytes) {
        logo = IdGenerator::generate();
        // This QByteArray constructor copies the bytes, so the cache does not depend on the
        // preferences' memory. They are stored before the document refers to their id.
        WatermarkLogoCache::instance().putBytes(
            *logo, QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())));
    }
    document.watermark = std::make_shared<DocumentWatermarkSettings>(preset.copyWith(logo));
    return document;
}

}  // namespace vd
