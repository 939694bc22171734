/*
 * Fills a rectangle with a solid colour directly, or with a gradient through a shader converted to
 * a Qt brush.
 */
#include "ui/color_picker/fill_swatch_painter.h"

#include "framework/canvas/paint.h"
#include "framework/canvas/paint_brush.h"

#include <QPainter>

namespace vd {

void paintFillSwatch(QPainter& painter, const QRectF& area, const FillStyle& fill) {
    if (area.isEmpty()) return;
    if (const SolidFill* solid = fill.solid()) {
        painter.fillRect(area, QColor::fromRgba(solid->color));
        return;
    }
    Paint paint;
    // A fill that is not solid must hold a gradient, whose geometry is worked out from the area.
    paint.shader = fill.gradient()->toPlatformGradient(area);
    painter.fillRect(area, toQBrush(paint));
}

bool sameSwatchFill(const FillStyle& a, const FillStyle& b) {
    if (a.isSolid() && b.isSolid()) return a.solid()->color == b.solid()->color;
    return a == b;
}

}  // namespace vd
