/*
 * Translates a fill style into paint settings; strokePaintOf builds on fillPaintOf, which builds
 * on applyFillStyle.
 */
#include "core/fill/fill_paint.h"

#include "core/fill/fill_style.h"

namespace vd {

void applyFillStyle(Paint& paint, const FillStyle& fill, const QRectF& box) {
    if (const SolidFill* solid = fill.solid()) {
        paint.color = solid->color;
        // A reused paint may still carry a gradient, which must not outlive the change to a solid.
        paint.shader.reset();
        return;
    }
    paint.color = 0xFF000000u;
    // The gradient pointer cannot be null here, because a fill that is not solid holds a gradient.
    paint.shader = fill.gradient()->toPlatformGradient(box);
}

Paint fillPaintOf(const FillStyle& fill, const QRectF& box) {
    Paint paint;
    applyFillStyle(paint, fill, box);
    return paint;
}

Paint strokePaintOf(const FillStyle& fill, const QRectF& box, double width) {
    Paint paint = fillPaintOf(fill, box);
    paint.style = PaintStyle::stroke;
    paint.strokeWidth = width;
    paint.strokeJoin = StrokeJoin::round;
    paint.strokeCap = StrokeCap::round;
    return paint;
}

std::optional<std::uint32_t> flatColourOf(const FillStyle& fill) {
    if (const SolidFill* solid = fill.solid()) return solid->color;
    const auto& stops = fill.gradient()->stops;
    if (stops.empty()) return std::nullopt;
    return stops.front().color;
}

}  // namespace vd
