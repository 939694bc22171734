#include "generators/generator/fill_paint.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

uint32_t scaleAlpha(uint32_t argb, double opacity) {
    const double alpha = double(argb >> 24) * std::clamp(opacity, 0.0, 1.0);
    return (uint32_t(std::lround(alpha)) << 24) | (argb & 0x00FFFFFFu);
}

}  // namespace

Paint fillPaint(const FillStyle& fill, const QRectF& rect, double opacity) {
    Paint paint;
    paint.antiAlias = true;
    if (const SolidFill* solid = fill.solid()) {
        paint.color = scaleAlpha(solid->color, opacity);
        return paint;
    }
    paint.shader = fill.gradient()->toPlatformGradient(rect);
    paint.color = opacity < 1 ? scaleAlpha(0xFF000000u, opacity) : 0xFF000000u;
    return paint;
}

uint32_t fillColor(const FillStyle& fill) {
    if (const SolidFill* solid = fill.solid()) return solid->color;
    return fill.gradient()->sampleAt(QPointF(0.5, 0.5));
}

}  // namespace vd
