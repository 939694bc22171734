/*
 * Mirrors the body row by row about the waterline, then softens the result with depth and tints
 * it. The rows are worked out once and kept in a list, because paintDepthBlur runs the drawing
 * step twice when there is a blur and both passes must match. The tint comes last and follows the
 * alpha already on the canvas, so the reflection needs a layer of its own: anything else inside
 * rect would be tinted too.
 */
#include "engine/effects/reflection/water_reflection_painter.h"

#include "engine/effects/reflection/water_wave.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/image_filter.h"
#include "framework/canvas/shader.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

struct WaterRow {
    double dx;
    int k;
    double srcY;
};

Paint rampFill(const QRectF& rect, bool opaqueTop) {
    Paint paint;
    paint.blendMode = BlendMode::dstIn;
    const std::vector<std::uint32_t> colours = opaqueTop ? std::vector<std::uint32_t>{0xFFFFFFFFu, 0x00FFFFFFu}
                                                         : std::vector<std::uint32_t>{0x00FFFFFFu, 0xFFFFFFFFu};
    paint.shader = Shader::linearGradient(rect.topLeft(), rect.bottomLeft(), colours);
    return paint;
}

}  // namespace

void paintWaterReflection(Canvas& canvas, const QImage& body, QPointF o, const ReflectionEffect& effect,
                          const QRectF& rect, double waterline) {
    const double height = rect.height();
    if (height <= 0) return;
    const double diff = waterline - o.y();
    // Last body row that starts above the waterline. With the body at y 0, 120 rows high,
    // waterline 100 and height 40, last is 99, base 99 and first 59, so the distances run from 0
    // to 40.
    const int last = std::min(body.height(), int(std::ceil(diff))) - 1;
    if (last < 0) return;
    const double base = diff - 1;
    const int first = std::max(int(std::floor(base - height)), 0);
    const WaterWave wave(effect.ripple, effect.wavelength, effect.seed);
    std::vector<WaterRow> rows;
    for (int i = last; i >= first; --i) {
        const double d = std::max(base - i, 0.0);
        rows.push_back({wave.dx(d, height), i, std::clamp(i + wave.dySource(d, height), 0.0, double(last))});
    }
    Paint rowPaint;
    rowPaint.antiAlias = false;
    rowPaint.shader = Shader::image(body, TileMode::clamp, TileMode::clamp, QTransform::fromTranslate(o.x(), o.y()));
    const double w = body.width(), h = body.height();
    const auto drawRows = [&](Canvas& c) {
        c.save();
        c.translate(0, rect.top() + waterline);
        c.scale(1, -1);
        for (const WaterRow& row : rows) {
            c.save();
            // The clip is set before the row's own translation, so it trims the one-pixel margins
            // drawn below to the sides of the shifted body.
            c.clipRect(QRectF(o.x() + row.dx, o.y(), w, h));
            // Brings source row srcY to the place of row k; the shader moves along with the
            // rectangle.
            c.translate(row.dx, row.k - row.srcY);
            c.drawRect(QRectF(o.x() - 1, o.y() + row.srcY, w + 2, 1), rowPaint);
            c.restore();
        }
        c.restore();
    };
    paintDepthBlur(canvas, rect, drawRows, effect.blur);
    paintReflectionTint(canvas, rect, effect);
}

void paintDepthBlur(Canvas& canvas, const QRectF& rect, const CanvasStep& draw, double blur) {
    if (blur <= 0) {
        draw(canvas);
        return;
    }
    canvas.saveLayer(rect, Paint{});
    draw(canvas);
    canvas.drawRect(rect, rampFill(rect, true));
    // The ramps' alphas add up to 1 at every depth, so plus gives a true cross-fade: a quarter of
    // the way down, 0.75 crisp and 0.25 blurred. Source-over would leave the middle partly
    // transparent.
    Paint plus;
    plus.blendMode = BlendMode::plus;
    canvas.saveLayer(rect, plus);
    Paint blurred;
    blurred.imageFilter = ImageFilter::blur(blur, 0.5 * blur);
    canvas.saveLayer(rect, blurred);
    draw(canvas);
    canvas.restore();
    canvas.drawRect(rect, rampFill(rect, false));
    canvas.restore();
    canvas.restore();
}

void paintReflectionTint(Canvas& canvas, const QRectF& rect, const ReflectionEffect& effect) {
    if (!effect.tint || !(effect.tintAmount > 0)) return;
    // An amount of 0.5 gives alpha 128; the tint colour's own alpha byte is dropped.
    const auto alpha = std::uint32_t(std::lround(std::clamp(effect.tintAmount, 0.0, 1.0) * 255));
    Paint paint = Paint::fill((alpha << 24) | (*effect.tint & 0xFFFFFFu));
    paint.blendMode = BlendMode::srcATop;
    canvas.drawRect(rect, paint);
}

}  // namespace vd
