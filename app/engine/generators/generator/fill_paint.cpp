/*
 * Builds a paint from a stored fill and scales its alpha, or reduces the fill to one colour.
 */
#include "engine/generators/generator/fill_paint.h"

#include "framework/values/argb.h"
#include "core/fill/fill_paint.h"

namespace vd {

Paint fillPaint(const FillStyle& fill, const QRectF& rect, double opacity) {
    Paint paint = fillPaintOf(fill, rect);
    paint.color = argbScaleAlpha(paint.color, opacity);
    return paint;
}

uint32_t fillColor(const FillStyle& fill) {
    if (const SolidFill* solid = fill.solid()) return solid->color;
    // A fill that is not solid is taken to hold a gradient.
    return fill.gradient()->sampleAt(QPointF(0.5, 0.5));
}

}  // namespace vd
