#include "ui/showcase/viewport_tools/showcase_region_blur_view.h"

#include "framework/async/serial_queue.h"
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

// Where the live view's blur is made; it splits its rows across the worker pool.
SerialQueue& regionBlurThread() {
    static SerialQueue queue;
    return queue;
}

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

ShowcaseRegionBlurView::ShowcaseRegionBlurView(std::function<void()> onReady) : _onReady(std::move(onReady)) {}

ShowcaseRegionBlurView::~ShowcaseRegionBlurView() {
    *_alive = false;
}

QImage ShowcaseRegionBlurView::blurred(const QImage& image, const std::optional<ShowcaseBlurKey>& key) {
    if (!key || image.isNull() || !(ShowcaseRegionBlurParams::of(QSizeF(image.size()), *key).sigma > 0)) return image;
    if (!_result.isNull() && _resultSource == image.cacheKey() && _resultKey == key) return _result;
    if (_wanted.cacheKey() != image.cacheKey() || _wantedKey != key) {
        _wanted = image;
        _wantedKey = key;
        if (!_blurring) static_cast<void>(blurNewest());
    }
    return _result.isNull() ? image : _result;
}

// Frames that come while one is blurred collapse to the newest.
Task<void> ShowcaseRegionBlurView::blurNewest() {
    const std::shared_ptr<bool> alive = _alive;
    _blurring = true;
    while (!_wanted.isNull() && (_resultSource != _wanted.cacheKey() || _resultKey != _wantedKey)) {
        const QImage image = _wanted;
        const std::optional<ShowcaseBlurKey> key = _wantedKey;
        Task<QImage> blurring = regionBlurThread().run([image, key] { return showcaseRegionBlurImage(image, key); });
        QImage made = co_await blurring;
        if (!*alive) co_return;
        _result = std::move(made);
        _resultSource = image.cacheKey();
        _resultKey = key;
        if (_onReady) _onReady();
    }
    _blurring = false;
}

}  // namespace vd
