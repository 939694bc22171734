#include "services/export/showcase/showcase_region_blur.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"

#include <QImage>

#include <algorithm>
#include <stdexcept>

namespace vd {

ShowcaseRegionBlurParams ShowcaseRegionBlurParams::of(QSizeF size, const ShowcaseBlurKey& key) {
    const double w = size.width();
    const double h = size.height();
    const double s = std::min(w, h);
    const double r = key.radius();
    ShowcaseRegionBlurParams params;
    params.sigma = key.strength() * h;
    params.center = QPointF(key.cx() * w, key.cy() * h);
    params.outerRadius = r * s;
    params.innerRadius = r * s * (1 - key.feather());
    return params;
}

Shader ShowcaseRegionBlurParams::mask(QPointF origin) const {
    const double radius = std::max(outerRadius, 0.001);
    const double middle = outerRadius > 0 ? std::clamp(innerRadius / outerRadius, 0.0, 1.0) : 0.0;
    return Shader::radialGradient(center + origin, radius, {0x00000000u, 0x00000000u, 0xFF000000u}, {0, middle, 1},
                                  TileMode::clamp);
}

ImageFilter ShowcaseRegionBlurParams::filter() const {
    return ImageFilter::blur(sigma, sigma, TileMode::clamp);
}

void paintShowcaseRegionBlur(Canvas& canvas, QSizeF size, const ShowcaseBlurKey& key,
                             const std::function<void(Canvas&)>& paintSource) {
    const ShowcaseRegionBlurParams params = ShowcaseRegionBlurParams::of(size, key);
    const QRectF rect(QPointF(0, 0), size);
    paintSource(canvas);
    if (!(params.sigma > 0)) return;
    canvas.save();
    canvas.clipRect(rect);
    canvas.saveLayer(rect, Paint());
    Paint blurred;
    blurred.imageFilter = params.filter();
    canvas.saveLayer(rect, blurred);
    paintSource(canvas);
    canvas.restore();
    Paint masked;
    masked.shader = params.mask();
    masked.blendMode = BlendMode::dstIn;
    canvas.drawRect(rect, masked);
    canvas.restore();
    canvas.restore();
}

QByteArray showcaseRegionBlurred(const QByteArray& rgba, QSize size, const ShowcaseBlurKey& key) {
    const int w = size.width();
    const int h = size.height();
    if (w < 1 || h < 1 || rgba.size() != qsizetype{w} * h * 4)
        throw std::invalid_argument("Region blur needs a whole RGBA frame");
    // The frames are opaque, so their straight bytes are also premultiplied.
    const QImage source(reinterpret_cast<const uchar*>(rgba.constData()), w, h, qsizetype{w} * 4,
                        QImage::Format_RGBA8888_Premultiplied);
    QImage target(w, h, QImage::Format_RGBA8888_Premultiplied);
    target.fill(Qt::transparent);
    {
        Canvas canvas(target);
        paintShowcaseRegionBlur(canvas, QSizeF(size), key,
                                [&source](Canvas& on) { on.drawImage(source, QPointF(0, 0)); });
    }
    const qsizetype rowBytes = qsizetype{w} * 4;
    QByteArray out(rgba.size(), Qt::Uninitialized);
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const char*>(target.constScanLine(y)), rowBytes, out.data() + rowBytes * y);
    return out;
}

}  // namespace vd
