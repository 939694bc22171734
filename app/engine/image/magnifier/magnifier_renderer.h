// Paints a magnifier layer in its local space: inside the lens, the backdrop around the lens's
// centre enlarged by the zoom (refracted through liquid glass when the lens has glass), then the
// ring with its soft shadow. UI thread.
#pragma once

#include <QPainterPath>
#include <QRectF>

#include <optional>

class QImage;

namespace vd {

class Canvas;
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
    static void paintRing(Canvas& canvas, const MagnifierLayer& layer);
    static QPainterPath lensPathOf(const MagnifierLayer& layer, double inset = 0);
    // The backdrop pixels the lens shows; none when the rectangles cannot be mapped.
    static std::optional<QRectF> sourceRectOf(const MagnifierLayer& layer, const MagnifierBackdrop& backdrop);
};

}  // namespace vd
