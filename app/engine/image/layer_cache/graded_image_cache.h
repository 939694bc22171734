// Graded pictures kept by what they were made from, so that painting an unchanged design does
// not run the adjustments program again: the picture's identity, its crop, the develop value,
// the LUT and tone-curve tables' identities, the size it fills, and where its pixels land (the
// device transform and the device pixels covered). Bounded by bytes and entries, least recently
// used first. Any thread: playback calls it wherever it runs.
#pragma once

#include "framework/threads/mutex.h"
#include "layers/adjustments/image_adjustments.h"
#include "engine/image/decode/srgb_decode.h"

#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <utility>

namespace vd {

struct GradedImageKey {
    std::int64_t picture = 0;  // QImage::cacheKey
    std::optional<QRectF> crop;
    ImageAdjustments adjustments;
    std::int64_t lut = 0;     // QImage::cacheKey, 0 without one
    std::int64_t curves = 0;  // QImage::cacheKey, 0 without one
    QSizeF size;
    QTransform device;
    QRect region;

    bool operator==(const GradedImageKey& other) const = default;
};

class GradedImageCache {
  public:
    static constexpr std::int64_t kByteBudget = std::int64_t(128) << 20;
    // Lookups compare keys one by one: a bounded list keeps them cheap.
    static constexpr std::size_t kMaxEntries = 256;
    // Larger pictures are made for the one paint and never kept.
    static constexpr std::int64_t kMaxKeptPixels = std::int64_t(1) << 24;

    static GradedImageCache& instance();

    // The picture kept under key, else make's answer, kept when it fits. Two threads missing
    // the same key at once may both make it.
    ImagePtr imageFor(const GradedImageKey& key, const std::function<QImage()>& make);
    void clear();
    std::int64_t totalBytes() const;
    std::size_t size() const;

  private:
    void keep(const GradedImageKey& key, const ImagePtr& image) REQUIRES(_mutex);

    mutable Mutex _mutex;
    std::list<std::pair<GradedImageKey, ImagePtr>> _entries GUARDED_BY(_mutex);  // most recent first
    std::int64_t _bytes GUARDED_BY(_mutex) = 0;
};

// The key's picture-side identity of an image, 0 for none.
std::int64_t gradedImageIdentity(const QImage* image);

}  // namespace vd
