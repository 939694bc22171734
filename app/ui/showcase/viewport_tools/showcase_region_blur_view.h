// The region blur over the live picture, with the export's parameters and mask, so the viewport
// shows the blurred frame while the user edits the region. A strong blur is made from a shrunk
// copy, which looks the same and fits in the time of a live frame.
#pragma once

#include "services/showcase/timeline/showcase_blur_key.h"

#include <QImage>

#include <optional>

namespace vd {

// The picture with the region blur of `key` at its own size; the picture itself without a key
// or with a strength of 0.
QImage showcaseRegionBlurImage(const QImage& image, const std::optional<ShowcaseBlurKey>& key);

// Keeps the last blurred picture, so repaints without a new frame or a new key cost nothing.
class ShowcaseRegionBlurView {
  public:
    const QImage& blurred(const QImage& image, const std::optional<ShowcaseBlurKey>& key);

  private:
    qint64 _sourceKey = 0;
    std::optional<ShowcaseBlurKey> _key;
    QImage _result;
};

}  // namespace vd
