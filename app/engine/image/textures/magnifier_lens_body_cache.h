// The lens bodies of magnifier layers: a white picture of the lens outline that the glass shader
// samples. Bodies are at most 512 pixels on their longer side and quantised, so lenses of the
// same proportions and rounding share one whatever their size; the six last used are kept.
// UI thread.
#pragma once

#include "layers/shape/shape_type.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

#include <functional>
#include <list>
#include <optional>
#include <memory>
#include <string>
#include <utility>

namespace vd {

class MagnifierLensBodyCache {
  public:
    static constexpr int kMaxSide = 512;
    static constexpr int kMinSide = 16;
    static constexpr size_t kCapacity = 6;

    // The lens outline of a shape filling rect with a corner radius; the magnifier's owner
    // installs it. Until then a rectangle is a rounded rectangle, an ellipse an ellipse and a
    // star its bounding ellipse.
    using LensOutline = std::function<QPainterPath(const QRectF& rect, ShapeType shape, double cornerRadius)>;

    struct BodySpec {
        QSize size;
        int level = 0;  // the rounding in 1/256 steps of the shorter side
        bool operator==(const BodySpec&) const = default;
    };

    static MagnifierLensBodyCache& instance();
    void setLensOutline(LensOutline outline);

    // The body of a lens rectangle (canvas units); the cache keeps it.
    std::shared_ptr<const QImage> obtain(const QRectF& lens, ShapeType shape, double cornerRadius);
    void clear();
    size_t size() const { return _bodies.size(); }

    // The quantised size and rounding of a lens; none for an empty lens.
    static std::optional<BodySpec> bodySpecFor(const QRectF& lens, ShapeType shape, double cornerRadius);

  private:
    std::shared_ptr<const QImage> build(QSize size, ShapeType shape, int level) const;

    LensOutline _outline;
    // Oldest first.
    std::list<std::pair<std::string, std::shared_ptr<const QImage>>> _bodies;
};

}  // namespace vd
