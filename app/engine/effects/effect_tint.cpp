/*
 * Builds the paints and blank images used to colour coverage; padded draws into a blankRaster and
 * so shares its size limit.
 */
#include "engine/effects/effect_tint.h"

#include "framework/canvas/canvas.h"
#include "framework/values/argb.h"
#include "core/fill/fill_paint.h"
#include "core/fill/fill_style.h"
#include "engine/effects/effect_raster_scale.h"

namespace vd {

Paint blendPaint(BlendMode mode) {
    Paint paint;
    paint.blendMode = mode;
    return paint;
}

Paint tintPaint(const FillStyle& fill, BlendMode mode, const QRectF& rect, double opacity) {
    Paint paint = blendPaint(mode);
    if (const SolidFill* solid = fill.solid()) {
        paint.color = argbScaleAlpha(solid->color, opacity);
        return paint;
    }
    // A fill that is not solid must hold a gradient. Scaling the stops on a copy leaves the
    // caller's fill unchanged.
    GradientFill gradient = *fill.gradient();
    if (opacity < 1)
        for (GradientStop& stop : gradient.stops) stop.color = argbScaleAlpha(stop.color, opacity);
    applyFillStyle(paint, FillStyle(std::move(gradient)), rect);
    return paint;
}

QImage blankRaster(int width, int height) {
    // The product is taken in 64 bits so that large sides cannot overflow before the comparison;
    // 4000 by 4000 is exactly the limit and passes.
    if (width <= 0 || height <= 0 || std::int64_t(width) * height > kMaxPassPixels) return {};
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage padded(const QImage& image, int pad) {
    QImage out = blankRaster(image.width() + 2 * pad, image.height() + 2 * pad);
    if (out.isNull()) return out;
    Canvas canvas(out);
    canvas.drawImage(image, QPointF(pad, pad));
    return out;
}

}  // namespace vd
