#include "ui/showcase/viewport_tools/showcase_region_blur_view.h"

#include "framework/async/serial_queue.h"
#include "framework/canvas/kernels/band_runner.h"
#include "framework/canvas/kernels/gaussian_blur.h"
#include "framework/canvas/tile_mode.h"
#include "services/export/showcase/showcase_region_blur.h"

#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vd {

namespace {

// The blurred layer is made from a copy shrunk so that its blur is at most this wide: a Gaussian
// of a large sigma keeps no detail the shrinking loses, and the live view has a frame's time.
constexpr double kSmallSigma = 4;
constexpr int kMostShrink = 8;

// The blurred layer over the sharp frame, faded in outside the sharp circle: transparent to the
// inner radius, then rising to opaque at the outer one, as the export's mask does. A shrunk
// layer is read between its pixels, so upscaling, masking and compositing are one pass.
class RegionComposer {
  public:
    RegionComposer(const QImage& source, const QImage& layer, const ShowcaseRegionBlurParams& params)
        : _source(source),
          _layer(layer),
          _params(params),
          _radius(std::max(params.outerRadius, 0.001)),
          _middle(float(params.outerRadius > 0 ? std::clamp(params.innerRadius / params.outerRadius, 0.0, 1.0) : 0.0)),
          _scaleX(double(layer.width()) / source.width()),
          _scaleY(double(layer.height()) / source.height()) {}

    void row(int y, uchar* out) const {
        const uchar* sharp = _source.constScanLine(y);
        const float v = std::clamp(float((y + 0.5) * _scaleY - 0.5), 0.0f, float(_layer.height() - 1));
        const int y0 = int(v), y1 = std::min(y0 + 1, _layer.height() - 1);
        const float ty = v - float(y0);
        const uchar* upper = _layer.constScanLine(y0);
        const uchar* lower = _layer.constScanLine(y1);
        const float dy = float((y + 0.5 - _params.center.y()) / _radius),
                    dx0 = float((0.5 - _params.center.x()) / _radius);
        const float step = float(1 / _radius), lastX = float(_layer.width() - 1);
        for (int x = 0; x < _source.width(); ++x) {
            const float dx = dx0 + float(x) * step;
            const float m = maskAt(std::sqrt(dx * dx + dy * dy));
            if (m <= 0) {
                std::memcpy(out + 4 * x, sharp + 4 * x, 4);
                continue;
            }
            const float u = std::clamp(float((x + 0.5) * _scaleX - 0.5), 0.0f, lastX);
            const int x0 = int(u), x1 = std::min(x0 + 1, _layer.width() - 1);
            const float tx = u - float(x0);
            float blurred[4];
            for (int c = 0; c < 4; ++c) {
                const float top = upper[4 * x0 + c] + float(upper[4 * x1 + c] - upper[4 * x0 + c]) * tx;
                const float bottom = lower[4 * x0 + c] + float(lower[4 * x1 + c] - lower[4 * x0 + c]) * tx;
                blurred[c] = (top + (bottom - top) * ty) * m;
            }
            const float keep = 1 - blurred[3] / 255;
            for (int c = 0; c < 4; ++c)
                out[4 * x + c] = uchar(std::clamp(blurred[c] + float(sharp[4 * x + c]) * keep + 0.5f, 0.0f, 255.0f));
        }
    }

  private:
    // The mask's opacity at a distance from the centre, in outer radii.
    float maskAt(float distance) const {
        if (distance >= 1) return 1;
        if (distance <= _middle) return 0;
        return (distance - _middle) / (1 - _middle);
    }

    const QImage& _source;
    const QImage& _layer;
    const ShowcaseRegionBlurParams& _params;
    double _radius;
    float _middle;
    double _scaleX, _scaleY;
};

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
    const QImage layer =
        kernels::gaussianBlur(small.convertToFormat(QImage::Format_RGBA8888_Premultiplied), sx, sy, TileMode::clamp)
            .image;

    QImage result(source.size(), QImage::Format_RGBA8888_Premultiplied);
    const RegionComposer composer(source, layer, params);
    kernels::forEachBand(result.height(), std::int64_t(result.width()) * 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) composer.row(y, result.scanLine(y));
    });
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
