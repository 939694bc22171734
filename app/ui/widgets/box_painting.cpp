/*
 * Draws box shadows, fills and borders with QPainter, and leaves the blurring to Canvas, which
 * renders into an off-screen image. Decorations pass their shadows through a cache shared by the
 * whole process, so boxes of equal size and shadow use one picture. Canvas works here on RGBA8888
 * images, and results are converted to premultiplied ARGB32 before QPainter gets them.
 */
#include "ui/widgets/box_painting.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/image_filter.h"
#include "framework/canvas/mask_filter.h"
#include "framework/canvas/paint.h"

#include <QCache>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

namespace vd {

uint32_t withOpacity(uint32_t argb, double opacity) {
    // For example, 0x80000000 at opacity 0.5 gives alpha 64, so 0x40000000; an opacity above 1
    // leaves the colour as it was.
    const double alpha = std::clamp(opacity, 0.0, 1.0) * double(argb >> 24);
    return (uint32_t(std::lround(alpha)) << 24) | (argb & 0x00FFFFFFu);
}

QPainterPath roundedBox(const QRectF& rect, double radius) {
    QPainterPath path;
    // Half the shorter side is the limit: a 100 x 20 box asked for radius 50 gets 10, a pill.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2.0);
    path.addRoundedRect(rect, r, r);
    return path;
}

double blurSigmaOf(double blurRadius) {
    // A radius of 10 gives about 6.27. Zero must stay exactly 0 rather than 0.5, since shadowImage
    // then skips the blur and keeps a sharp edge.
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0.0;
}

namespace {

// A shadow depends on the box size, not its position; the cache keeps recent ones.
QCache<QString, QImage>& shadowCache() {
    // Each picture is inserted at the default cost of 1, so the cache holds at most 64 pictures,
    // whatever their size.
    static QCache<QString, QImage> cache(64);
    return cache;
}

// Returns a reference into the cache that a later insertion may evict, so draw it before asking
// for another. The origin is where the picture's corner lies relative to the box's corner.
const QImage& shadowImage(const QSizeF& size, double radius, const BoxShadow& shadow, QPointF& origin) {
    const double sigma = blurSigmaOf(shadow.blurRadius);
    // Three sigmas hold nearly all of the Gaussian. Blur 10 and spread 2 give ceil(18.82 + 2) =
    // 21, so a 100 x 40 box becomes 104 x 44 inside a 146 x 86 picture with its origin at -23,
    // -23.
    const double margin = std::ceil(sigma * 3.0 + std::abs(shadow.spreadRadius));
    origin = QPointF(-margin - shadow.spreadRadius, -margin - shadow.spreadRadius);
    // Every input that shapes the picture must be in the key. The offset is left out because it
    // only moves the picture when drawn.
    const QString key = QStringLiteral("%1x%2 r%3 c%4 b%5 s%6")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(radius)
                            .arg(shadow.color)
                            .arg(shadow.blurRadius)
                            .arg(shadow.spreadRadius);
    if (QImage* cached = shadowCache().object(key)) return *cached;
    const QSizeF box(size.width() + 2 * shadow.spreadRadius, size.height() + 2 * shadow.spreadRadius);
    QImage pixels(int(std::ceil(box.width() + 2 * margin)), int(std::ceil(box.height() + 2 * margin)),
                  QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(Qt::transparent);
    {
        Canvas canvas(pixels);
        Paint paint = Paint::fill(shadow.color);
        if (sigma > 0) paint.maskFilter = MaskFilter::blur(BlurStyle::normal, sigma);
        canvas.drawPath(roundedBox(QRectF(QPointF(margin, margin), box), radius + shadow.spreadRadius), paint);
    }
    // Kept in the format QPainter draws fastest.
    shadowCache().insert(key, new QImage(pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
    return *shadowCache().object(key);
}

}  // namespace

void paintBoxShadows(QPainter& painter, const QRectF& rect, double radius, const std::vector<BoxShadow>& shadows) {
    if (rect.isEmpty()) return;
    for (const BoxShadow& shadow : shadows) {
        const uint32_t alpha = shadow.color >> 24;
        if (alpha == 0) continue;
        // The picture is blurred at full alpha and drawn at the shadow's alpha, so a shadow that
        // fades reuses one picture instead of blurring a new one every frame.
        BoxShadow opaque = shadow;
        opaque.color |= 0xFF000000u;
        QPointF origin;
        const QImage& image = shadowImage(rect.size(), radius, opaque, origin);
        const double opacity = painter.opacity();
        // Multiplies into the painter's own opacity, so a box painted inside a fading parent fades
        // with it; it is put back for the next shadow.
        painter.setOpacity(opacity * double(alpha) / 255.0);
        painter.drawImage(rect.topLeft() + shadow.offset + origin, image);
        painter.setOpacity(opacity);
    }
}

void paintBoxDecoration(QPainter& painter, const QRectF& rect, const BoxDecoration& decoration) {
    if (rect.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintBoxShadows(painter, rect, decoration.borderRadius, decoration.shadows);
    const QPainterPath outline = roundedBox(rect, decoration.borderRadius);
    if (decoration.color) painter.fillPath(outline, argbColor(*decoration.color));
    if (decoration.gradient) painter.fillPath(outline, decoration.gradient->toQGradient(rect));
    if (decoration.borderColor) {
        painter.setPen(QPen(argbColor(*decoration.borderColor), 1.0));
        painter.setBrush(Qt::NoBrush);
        // A 1-px pen centred half a pixel inside covers exactly the outermost pixel. The radius
        // shrinks by the same half to stay concentric, and roundedBox raises the -0.5 of a square
        // box to 0.
        painter.drawPath(roundedBox(rect.adjusted(0.5, 0.5, -0.5, -0.5), decoration.borderRadius - 0.5));
    }
    painter.restore();
}

QImage gaussianBlurred(const QImage& image, double sigma) {
    QImage source = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QImage out(source.size(), QImage::Format_RGBA8888_Premultiplied);
    out.fill(Qt::transparent);
    {
        Canvas canvas(out);
        Paint paint;
        // Clamping repeats the edge pixels outwards, so the borders do not fade towards
        // transparent.
        paint.imageFilter = ImageFilter::blur(sigma, sigma, TileMode::clamp);
        canvas.drawImage(source, QPointF(0, 0), paint);
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace vd
