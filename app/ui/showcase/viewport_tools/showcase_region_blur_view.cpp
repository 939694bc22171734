#include "ui/showcase/viewport_tools/showcase_region_blur_view.h"

#include "framework/canvas/kernels/gaussian_blur.h"
#include "framework/canvas/tile_mode.h"
#include "services/export/showcase/showcase_region_blur.h"

#include <QPainter>
#include <QRadialGradient>
#include <QSizeF>

#include <algorithm>

namespace vd {

namespace {

// The blurred layer is made from a copy shrunk so that its blur is at most this wide: a Gaussian
// of a large sigma keeps no detail the shrinking loses, and the live view has a frame's time.
constexpr double kSmallSigma = 4;
constexpr int kMostShrink = 8;

}  // namespace

QImage showcaseRegionBlurImage(const QImage& image, const std::optional<ShowcaseBlurKey>& key) {
    if (!key || image.isNull()) return image;
    const QSizeF size(image.size());
    const ShowcaseRegionBlurParams params = ShowcaseRegionBlurParams::of(size, *key);
    if (!(params.sigma > 0)) return image;
    const QImage source = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);

    const int shrink = std::clamp(static_cast<int>(params.sigma / kSmallSigma), 1, kMostShrink);
    const QSize smallSize(std::max(1, image.width() / shrink), std::max(1, image.height() / shrink));
    const QImage small =
        shrink == 1 ? source : source.scaled(smallSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double sx = params.sigma * smallSize.width() / size.width();
    const double sy = params.sigma * smallSize.height() / size.height();
    QImage layer = kernels::gaussianBlur(small, sx, sy, TileMode::clamp).image;
    if (shrink != 1) layer = layer.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    layer = layer.convertToFormat(QImage::Format_RGBA8888_Premultiplied);

    // Kept only outside the sharp circle: transparent to the inner radius, fading in to the outer.
    {
        const double radius = std::max(params.outerRadius, 0.001);
        const double middle =
            params.outerRadius > 0 ? std::clamp(params.innerRadius / params.outerRadius, 0.0, 1.0) : 0.0;
        QRadialGradient mask(params.center, radius);
        mask.setColorAt(0, Qt::transparent);
        mask.setColorAt(middle, Qt::transparent);
        mask.setColorAt(1, Qt::black);
        mask.setSpread(QGradient::PadSpread);
        QPainter painter(&layer);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(layer.rect(), mask);
    }
    QImage result = source;
    {
        QPainter painter(&result);
        painter.drawImage(0, 0, layer);
    }
    return result;
}

const QImage& ShowcaseRegionBlurView::blurred(const QImage& image, const std::optional<ShowcaseBlurKey>& key) {
    const bool sameKey = (_key.has_value() == key.has_value()) && (!key || *_key == *key);
    if (_result.isNull() || image.cacheKey() != _sourceKey || !sameKey) {
        _result = showcaseRegionBlurImage(image, key);
        _sourceKey = image.cacheKey();
        _key = key;
    }
    return _result;
}

}  // namespace vd
