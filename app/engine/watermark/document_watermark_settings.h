// The design watermark as a document carries it.
#pragma once

#include "layers/document/document_seams.h"
#include "engine/watermark/watermark_settings.h"

#include <memory>

namespace vd {

class DocumentWatermarkSettings : public DocumentWatermark {
  public:
    explicit DocumentWatermarkSettings(WatermarkSettings settings) : _settings(std::move(settings)) {}

    const WatermarkSettings& settings() const { return _settings; }
    bool equals(const DocumentWatermark& other) const override;
    size_t hash() const override { return _settings.hash(); }

  private:
    WatermarkSettings _settings;
};

// The document's watermark settings; the default watermark when it has none of this kind.
WatermarkSettings watermarkSettingsOf(const DocumentWatermarkPtr& watermark);

}  // namespace vd
