/*
 * Compares and unwraps watermark settings held behind the document's general watermark type.
 */
#include "engine/watermark/document_watermark_settings.h"

namespace vd {

bool DocumentWatermarkSettings::equals(const DocumentWatermark& other) const {
    const auto* settings = dynamic_cast<const DocumentWatermarkSettings*>(&other);
    return settings != nullptr && settings->_settings == _settings;
}

WatermarkSettings watermarkSettingsOf(const DocumentWatermarkPtr& watermark) {
    // A null watermark and one of another kind both make the cast yield null, hence the shared
    // fallback.
    const auto* settings = dynamic_cast<const DocumentWatermarkSettings*>(watermark.get());
    return settings != nullptr ? settings->settings() : WatermarkSettings{};
}

}  // namespace vd
