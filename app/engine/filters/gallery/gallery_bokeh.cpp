#include "engine/filters/gallery/gallery_bokeh.h"

#include "core/isolate/run_isolated.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace vd {

namespace {

constexpr std::array<std::pair<int, int>, 8> kNeighbours{
    {{3, 0}, {2, 2}, {0, 3}, {-2, 2}, {-3, 0}, {-2, -2}, {0, -3}, {2, -2}}};

struct Scored {
    BokehSprite sprite;
    double score;
};

QByteArray packSprites(const std::vector<BokehSprite>& sprites) {
    QByteArray bytes(qsizetype(sprites.size() * sizeof(BokehSprite)), Qt::Uninitialized);
    if (!sprites.empty()) std::memcpy(bytes.data(), sprites.data(), std::size_t(bytes.size()));
    return bytes;
}

std::vector<BokehSprite> unpackSprites(const QByteArray& bytes) {
    std::vector<BokehSprite> sprites(std::size_t(bytes.size()) / sizeof(BokehSprite));
    if (!sprites.empty()) std::memcpy(sprites.data(), bytes.constData(), sprites.size() * sizeof(BokehSprite));
    return sprites;
}

}  // namespace

std::vector<BokehSprite> findBokehSprites(const BokehFindArgs& args) {
    const int w = args.width, h = args.height;
    const auto* p = reinterpret_cast<const std::uint8_t*>(args.bytes.constData());
    std::vector<float> luma(std::size_t(w) * h);
    for (std::size_t i = 0; i < luma.size(); ++i)
        luma[i] = float((0.2126 * p[4 * i] + 0.7152 * p[4 * i + 1] + 0.0722 * p[4 * i + 2]) / 255);
    std::vector<Scored> found;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            if (p[4 * i + 3] == 0) continue;
            float neighbour = 0;
            for (const auto& [dx, dy] : kNeighbours)
                neighbour = std::max(neighbour, luma[std::size_t(std::clamp(y + dy, 0, h - 1)) * w + std::clamp(x + dx, 0, w - 1)]);
            const double lum = luma[i], diff = lum - neighbour;
            if (!(diff > 0)) continue;
            const double f = lum > 0 ? diff / lum : 0;
            const double o = args.bokeh * 40 * std::pow(lum, 2.2);
            if (diff * o < 0.02) continue;
            const double r = args.geometry.radiusAt(QPointF(x + 0.5, y + 0.5));
            if (r < 1) continue;
            const double t = o / (std::numbers::pi * r * r);
            double channel[3];
            for (int c = 0; c < 3; ++c)
                channel[c] = std::clamp(((p[4 * i + c] / 255.0 * f - diff) * (args.bokehColor + 1) + diff) * t, 0.0, 1.0);
            found.push_back({{x + 0.5, y + 0.5, r, channel[0], channel[1], channel[2]}, diff * o});
        }
    const std::size_t kept = std::min(found.size(), kMaxBokehSprites);
    std::partial_sort(found.begin(), found.begin() + std::ptrdiff_t(kept), found.end(),
                      [](const Scored& a, const Scored& b) { return a.score > b.score; });
    std::vector<BokehSprite> sprites;
    sprites.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) sprites.push_back(found[i].sprite);
    return sprites;
}

Task<std::vector<BokehSprite>> findBokehSpritesInBackground(BokehFindArgs args) {
    QByteArray bytes = std::move(args.bytes);
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    std::function<QByteArray(QByteArray)> work = [args = std::move(args)](QByteArray input) mutable {
        args.bytes = std::move(input);
        return packSprites(findBokehSprites(args));
    };
    const QByteArray packed = co_await runIsolated(std::move(work), std::move(bytes), "gallery_bokeh");
    co_return unpackSprites(packed);
}

QImage drawBokehSprites(const QImage& image, const std::vector<BokehSprite>& sprites) {
    QImage result = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied).copy();
    Canvas canvas(result);
    for (const BokehSprite& sprite : sprites) {
        const double m = std::max({sprite.red, sprite.green, sprite.blue});
        if (!(m > 0)) continue;
        Paint paint;
        paint.antiAlias = true;
        paint.blendMode = BlendMode::plus;
        paint.color = QColor::fromRgbF(float(sprite.red / m), float(sprite.green / m), float(sprite.blue / m), float(m)).rgba();
        canvas.drawOval(QRectF(sprite.x - sprite.radius, sprite.y - sprite.radius, 2 * sprite.radius, 2 * sprite.radius),
                        paint);
    }
    return result;
}

}  // namespace vd
