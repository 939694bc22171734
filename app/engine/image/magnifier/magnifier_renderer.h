// Paints a magnifier layer in its local space: inside the lens, the backdrop around the lens's
// centre enlarged by the zoom (refracted through liquid glass when the lens has glass), then the
// ring with its soft shadow. Called on the UI thread; a backdrop still to be rastered is read,
// and the lens painted, where the picture plays.
#pragma once

#include <QPainterPath>
#include <QRectF>

#include <memory>
#include <optional>

class QImage;

namespace vd {

class Canvas;
class LazyImage;
class MagnifierLayer;

// What lies below the lens: the image and the document rectangles it and the lens cover.
struct MagnifierBackdrop {
    const QImage& image;
    QRectF backdropWorldRect;
    QRectF bodyWorldRect;
};

class MagnifierRenderer {
  public:
    // Without a backdrop only the ring is painted; nothing for empty bounds.
    static void paint(Canvas& canvas, const MagnifierLayer& layer, const MagnifierBackdrop* backdrop);
    // As paint over the image `later` makes: what the lens reads of caches is looked up now, the
    // image is asked for and the lens and ring painted where the picture plays.
    static void paintOverLater(Canvas& canvas, const MagnifierLayer& layer, std::shared_ptr<const LazyImage> later,
                               const QRectF& backdropWorldRect, const QRectF& bodyWorldRect);
    static void paintRing(Canvas& canvas, const MagnifierLayer& layer);
    static QPainterPath lensPathOf(const MagnifierLayer& layer, double inset = 0);
    // The backdrop pixels the lens shows; none when the rectangles cannot be mapped.
    static std::optional<QRectF> sourceRectOf(const MagnifierLayer& layer, const MagnifierBackdrop& backdrop);
};

}  // namespace vd
