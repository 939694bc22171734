/*
 * Mirrors a body picture across a waterline and lets it fade out downwards. The waterline and the
 * reflection's rectangle are worked out first, the content is painted into a layer clipped to that
 * rectangle, and a gradient then scales the layer's alpha. An upright mirror is one flipped draw;
 * other content comes from the ripple program, from single rows or from the water painter. A
 * slanted waterline is handled by turning the body level, reflecting it and turning the result
 * back. Whether the ripple program may be used is fixed at preparation.
 */
#include "engine/effects/reflection/reflection_painter.h"

#include "engine/effects/reflection/water_reflection_painter.h"
#include "engine/effects/reflection/water_reflection_shader.h"
#include "engine/effects/reflection/water_wave.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/shader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

bool isLevel(const ReflectionEffect& effect) {
    return effect.perspective == 0 && effect.stretch == 1 && effect.skew == 0;
}

struct Placement {
    const QImage& body;
    QPointF o;
    QRectF rect;
    double waterline;
    double centreX;
    // The ripple program was loaded when the reflection was prepared.
    bool rippleReady = false;
};

// Output row r shows the body band r / stretch to (r + 1) / stretch above the waterline, scaled
// about the centre and shifted by the skew (and the waves).
void paintTiltedRows(Canvas& canvas, const ReflectionEffect& effect, const Placement& p, bool waves) {
    const double height = p.rect.height(), bodyH = p.body.height(), w = p.body.width();
    const double diff = p.waterline - p.o.y(), st = effect.stretch;
    // The last body row above the waterline, counted from the body's top: 100 rows with the
    // waterline at 60.5 give 60. A value below 0 means there is nothing to reflect.
    const int last = std::min(int(bodyH), int(std::ceil(diff))) - 1;
    if (height <= 0 || last < 0 || st <= 0) return;
    const double t = std::tan(radians(effect.skew));
    const WaterWave wave(effect.ripple, effect.wavelength, effect.seed);
    Paint rowPaint;
    rowPaint.antiAlias = false;
    rowPaint.shader =
        Shader::image(p.body, TileMode::clamp, TileMode::clamp, QTransform::fromTranslate(p.o.x(), p.o.y()));
    const auto drawRows = [&](Canvas& c) {
        for (int i = -1; i <= int(std::ceil(height)); ++i) {
            // Skips bands wholly above or below the body: with diff 60 and stretch 2, row 119's
            // band ends 0.5 below the body's top and is drawn, row 120's ends at 0 and is not.
            if (diff - i / st <= 0 || diff - (i + 1) / st >= bodyH) continue;
            double dy = 0, waveShift = 0;
            if (waves) {
                waveShift = wave.dx(i, height);
                const double m = diff - (i + 0.5) / st;
                // Keeps the waved sample on the body: with last = 59 and m = 59, a wave of 3 is
                // cut to 59.5, so dy = 0.5. The bounds widen to take in m, which keeps them in
                // order and leaves dy = 0 possible.
                dy = std::clamp(m + wave.dySource(i, height), std::min(m, 0.5), std::max(last + 0.5, m)) - m;
            }
            // Rows widen towards the far edge: perspective 0.4 at row 50 of 100 gives 1.1. Row -1
            // counts as row 0.
            const double s = 1 + std::max(i, 0) / height * (effect.perspective * 0.5);
            const double shift = i * t + waveShift;
            c.save();
            // Together with the flipped scale, this keeps centreX fixed apart from the shift and
            // sends the source height waterline - i / st to the rectangle's top + i.
            c.translate((1 - s) * p.centreX + shift, p.rect.top() + st * p.waterline);
            c.scale(s, -st);
            // The clip comes before the dy shift, so it holds the row to the body's own outline;
            // the drawn rectangle is a pixel wider on each side, where the clamped shader would
            // otherwise smear the edge.
            c.clipRect(QRectF(p.o, p.body.size()));
            c.translate(0, -dy);
            c.drawRect(QRectF(QPointF(p.o.x() - 1, p.waterline - (i + 1) / st + dy),
                              QPointF(p.o.x() + w + 1, p.waterline - i / st + dy)),
                       rowPaint);
            c.restore();
        }
    };
    if (!waves) {
        drawRows(canvas);
        return;
    }
    paintDepthBlur(canvas, p.rect, drawRows, effect.blur);
    paintReflectionTint(canvas, p.rect, effect);
}

// The ripple program's image over rect (left floored, right ceiled), or false without it.
bool paintRipple(Canvas& canvas, const ReflectionEffect& effect, const Placement& p, double centreInOut) {
    if (!p.rippleReady) return false;
    const QRectF r(QPointF(std::floor(p.rect.left()), p.rect.top()),
                   QPointF(std::ceil(p.rect.right()), p.rect.bottom()));
    const QRectF source(QPointF(r.left() - p.o.x(), 0), QPointF(r.right() - p.o.x(), p.waterline - p.o.y()));
    const std::optional<QImage> image =
        WaterReflectionShader::instance().renderRipple(source, p.body, effect, r.size(), centreInOut);
    if (!image) return false;
    paintDepthBlur(
        canvas, p.rect, [&](Canvas& c) { c.drawImage(*image, r.topLeft()); }, effect.blur);
    paintReflectionTint(canvas, p.rect, effect);
    return true;
}

void paintContent(Canvas& canvas, const ReflectionEffect& effect, const Placement& p) {
    if (!isLevel(effect)) {
        if (effect.style == ReflectionStyle::ripple &&
            paintRipple(canvas, effect, p, p.centreX - std::floor(p.rect.left())))
            return;
        paintTiltedRows(canvas, effect, p, effect.style != ReflectionStyle::mirror);
        return;
    }
    if (effect.style == ReflectionStyle::mirror) {
        canvas.save();
        // Maps y to the rectangle's top + waterline - y, so a point 10 above the waterline lands
        // 10 below the top. What lies below the waterline falls above the rectangle, where the
        // clip set in paintReflection drops it.
        canvas.translate(0, p.rect.top() + p.waterline);
        canvas.scale(1, -1);
        canvas.drawImage(p.body, p.o);
        canvas.restore();
        return;
    }
    if (effect.style == ReflectionStyle::ripple && paintRipple(canvas, effect, p, 0)) return;
    paintWaterReflection(canvas, p.body, p.o, effect, p.rect, p.waterline);
}

void paintReflection(Canvas& canvas, const ReflectionEffect& effect, const QImage& body, QPointF o, BlendMode mode,
                     double waterline, double centreX, bool rippleReady) {
    const std::optional<QRectF> rect = reflectionRectFor(effect, o, body.width(), waterline, centreX);
    if (!rect) return;
    const QRectF grown = rect->adjusted(-1, -1, 1, 1);
    Paint layer;
    layer.blendMode = mode;
    canvas.saveLayer(grown, layer);
    canvas.save();
    canvas.clipRect(*rect);
    paintContent(canvas, effect, Placement{body, o, *rect, waterline, centreX, rippleReady});
    // Ends the clip but not the layer: the fade must cover the whole layer, edge pixels included,
    // before the last restore blends it in.
    canvas.restore();
    Paint fade;
    fade.blendMode = BlendMode::dstIn;
    const auto alpha = std::uint32_t(std::lround(std::clamp(effect.opacity, 0.0, 1.0) * 255));
    fade.shader = Shader::linearGradient(rect->topLeft(), rect->bottomLeft(), {(alpha << 24) | 0xFFFFFFu, 0x00FFFFFFu});
    canvas.drawRect(grown, fade);
    canvas.restore();
}

struct Rotated {
    QImage image;
    QPointF offset;
};

// Turns by -a: for 90 degrees a point 10 right of the pivot goes to 10 above it. The corners,
// turned by the same formula, give the box; its top-left is returned unrounded as the offset,
// matching the translate below.
Rotated rotateBodyAbout(const QImage& body, QPointF o, QPointF pivot, double a) {
    const double c = std::cos(a), s = std::sin(a);
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const QPointF& corner :
         {o, o + QPointF(body.width(), 0), o + QPointF(0, body.height()), o + QPointF(body.width(), body.height())}) {
        const double x = (corner.x() - pivot.x()) * c + (corner.y() - pivot.y()) * s + pivot.x();
        const double y = pivot.y() - (corner.x() - pivot.x()) * s + (corner.y() - pivot.y()) * c;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    QImage image(std::max(1, int(std::ceil(maxX - minX))), std::max(1, int(std::ceil(maxY - minY))),
                 QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    canvas.translate(-minX, -minY);
    canvas.translate(pivot.x(), pivot.y());
    canvas.rotate(-a);
    canvas.translate(-pivot.x(), -pivot.y());
    Paint paint;
    paint.filterQuality = FilterQuality::medium;
    canvas.drawImage(body, o, paint);
    return {image, QPointF(minX, minY)};
}

void paintTiltedWaterline(Canvas& canvas, const ReflectionEffect& effect, const QImage& body, QPointF o, BlendMode mode,
                          const QRectF& layerRect, bool rippleReady) {
    const double a = radians(effect.waterlineAngle);
    const QPointF pivot = reflectionPivotFor(effect, layerRect, o.y() + body.height());
    const Rotated turned = rotateBodyAbout(body, o, pivot, a);
    const std::optional<QRectF> rect =
        reflectionRectFor(effect, turned.offset, turned.image.width(), pivot.y(), pivot.x());
    if (!rect) return;
    const QRectF grown = rect->adjusted(-1, -1, 1, 1);
    const double l = std::floor(grown.left()), t = std::floor(grown.top());
    QImage raster(std::max(1, int(std::ceil(grown.right()) - l)), std::max(1, int(std::ceil(grown.bottom()) - t)),
                  QImage::Format_RGBA8888_Premultiplied);
    raster.fill(Qt::transparent);
    {
        Canvas picture(raster);
        picture.translate(-l, -t);
        // In the turned frame the waterline is the level line through the pivot. This pass uses
        // source-over because the effect's mode is applied once, when the raster is drawn on the
        // canvas.
        paintReflection(picture, effect, turned.image, turned.offset, BlendMode::srcOver, pivot.y(), pivot.x(),
                        rippleReady);
    }
    canvas.save();
    canvas.translate(pivot.x(), pivot.y());
    canvas.rotate(a);
    canvas.translate(-pivot.x(), -pivot.y());
    Paint paint;
    paint.blendMode = mode;
    paint.filterQuality = FilterQuality::medium;
    canvas.drawImage(raster, QPointF(l, t), paint);
    canvas.restore();
}

void paintReady(Canvas& canvas, const ReflectionEffect& effect, bool rippleReady, const QImage& body,
                QPointF bodyOffset, BlendMode mode, const QRectF& layerRect) {
    if (body.isNull()) return;
    if (effect.waterlineAngle != 0) {
        paintTiltedWaterline(canvas, effect, body, bodyOffset, mode, layerRect, rippleReady);
        return;
    }
    paintReflection(canvas, effect, body, bodyOffset, mode,
                    reflectionAxisFor(effect, bodyOffset, layerRect, body.height()), layerRect.center().x(),
                    rippleReady);
}

}  // namespace

double reflectionAxisFor(const ReflectionEffect& effect, QPointF bodyOffset, const QRectF& layerRect,
                         double bodyHeight) {
    // At 1 or more the line is the bottom of the body raster, which may differ from the layer's;
    // below that it is a fraction of the layer: top 20, height 100 and 0.75 give 95.
    if (effect.waterline >= 1) return bodyOffset.y() + bodyHeight;
    return layerRect.top() + std::clamp(effect.waterline, 0.0, 1.0) * layerRect.height();
}

QPointF reflectionPivotFor(const ReflectionEffect& effect, const QRectF& layerRect, double bodyBottom) {
    // Follows the same rule as reflectionAxisFor; the two have to change together, or a slight
    // angle would make the waterline jump.
    const double y = effect.waterline >= 1
                         ? bodyBottom
                         : layerRect.top() + std::clamp(effect.waterline, 0.0, 1.0) * layerRect.height();
    return {layerRect.center().x(), y};
}

std::optional<QRectF> reflectionRectFor(const ReflectionEffect& effect, QPointF o, double bodyWidth, double waterline,
                                        double centreX) {
    const double above = waterline - o.y();
    if (above <= 0) return std::nullopt;
    const double st = std::max(effect.stretch, 0.0);
    // The length is a share of the stretched height above the waterline, capped at the whole: 100
    // above, stretch 0.5 and length 0.6 give 30, and a length of 2 gives 50.
    const double height = std::clamp(effect.length * above * st, 0.0, above * st);
    if (!(height > 0)) return std::nullopt;
    // Room for what the widest row reaches: perspective 0.4 with 100 from centre to edge adds 20.
    // A negative value narrows the rows and needs none.
    const double perspectivePad =
        effect.perspective > 0
            ? effect.perspective * 0.5 * std::max({centreX - o.x(), o.x() + bodyWidth - centreX, 0.0})
            : 0;
    const double ripplePad = effect.style == ReflectionStyle::mirror ? 0 : std::max(effect.ripple, 0.0);
    const double skewPad = effect.skew != 0 ? std::abs(std::tan(radians(effect.skew))) * height : 0;
    const double pad = ripplePad + skewPad + perspectivePad;
    return QRectF(QPointF(o.x() - pad, waterline + effect.gap),
                  QPointF(o.x() + bodyWidth + pad, waterline + effect.gap + height));
}

std::function<void(Canvas&, const QImage& body, QPointF bodyOffset, BlendMode mode, const QRectF& layerRect)>
prepareReflectionEffect(const ReflectionEffect& effect) {
    WaterReflectionShader& shader = WaterReflectionShader::instance();
    shader.ensureReady();
    // The effect is captured by value, so the callable may outlive the caller's object, and
    // readiness is read once here, so later paints go by the same answer.
    return [effect, rippleReady = shader.isReady()](Canvas& canvas, const QImage& body, QPointF bodyOffset,
                                                    BlendMode mode, const QRectF& layerRect) {
        paintReady(canvas, effect, rippleReady, body, bodyOffset, mode, layerRect);
    };
}

void paintReflectionEffect(Canvas& canvas, const ReflectionEffect& effect, const QImage& body, QPointF bodyOffset,
                           BlendMode mode, const QRectF& layerRect) {
    prepareReflectionEffect(effect)(canvas, body, bodyOffset, mode, layerRect);
}

}  // namespace vd
