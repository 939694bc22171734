#include "engine/filters/gallery/gallery_bokeh.h"

#include "core/isolate/run_isolated.h"
#include "framework/canvas/kernels/band_runner.h"
#include "framework/canvas/kernels/pixel_math.h"

#include <QColor>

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

namespace {

QRectF ovalOf(const BokehSprite& sprite) {
    return QRectF(sprite.x - sprite.radius, sprite.y - sprite.radius, 2 * sprite.radius, 2 * sprite.radius);
}

// The pixels an oval's coverage is drawn over, as the canvas takes them: its bounds and a pixel
// more for the anti-aliased edge, whole pixels outward.
QRect coverageArea(const QRectF& oval) {
    const QRectF grown = oval.adjusted(-1, -1, 1, 1);
    return QRect(QPoint(int(std::floor(grown.left())), int(std::floor(grown.top()))),
                 QPoint(int(std::ceil(grown.right())) - 1, int(std::ceil(grown.bottom())) - 1));
}

typedef std::uint16_t Levels16 __attribute__((vector_size(16)));
typedef std::uint8_t Bytes8 __attribute__((vector_size(8)));

// One row of a disc's light added where its coverage reaches, as the plus blend adds it:
// saturated, then mixed with what was there by the coverage, two pixels to a 16-bit vector. The
// mix leaves a pixel its own bytes at no coverage and the saturated sum at full coverage, as the
// blend's shortcuts for those do.
void addLight(std::uint8_t* row, const std::uint8_t* coverage, int count, std::uint32_t light) {
    Levels16 colour;
    for (int c = 0; c < 8; ++c) colour[c] = std::uint16_t((light >> (8 * (c % 4))) & 0xFF);
    const auto mix = [&colour](Levels16 target, Levels16 cover) {
        const Levels16 sum = colour + target;
        const Levels16 mixed = sum > 255 ? Levels16{} + 255 : sum;
        const Levels16 x = mixed * cover + target * (255 - cover) + 128;
        return (x + (x >> 8)) >> 8;
    };
    int i = 0;
    for (; i + 2 <= count; i += 2, row += 8) {
        Bytes8 bytes;
        std::memcpy(&bytes, row, sizeof bytes);
        const std::uint16_t a = coverage[i], b = coverage[i + 1];
        const Levels16 cover = {a, a, a, a, b, b, b, b};
        const Bytes8 out = __builtin_convertvector(mix(__builtin_convertvector(bytes, Levels16), cover), Bytes8);
        std::memcpy(row, &out, sizeof out);
    }
    if (i < count) {
        const Levels16 target = {row[0], row[1], row[2], row[3]};
        const Levels16 out = mix(target, Levels16{} + coverage[i]);
        for (int c = 0; c < 4; ++c) row[c] = std::uint8_t(out[c]);
    }
}

// asin(v) to 2e-8 (Abramowitz and Stegun 4.4.46): a disc's edge pixels take several each, and
// the library's exact one costs more than all the rest of the disc.
double arcSine(double v) {
    const double a = std::min(std::abs(v), 1.0);
    const double p =
        1.5707963050 +
        a * (-0.2145988016 +
             a * (0.0889789874 +
                  a * (-0.0501743046 + a * (0.0308918810 + a * (-0.0170881256 + a * (0.0066700901 - a * 0.0012624911))))));
    const double angle = std::numbers::pi / 2 - std::sqrt(1 - a) * p;
    return v < 0 ? -angle : angle;
}

// The area under a circle's upper half, integral of sqrt(r^2 - u^2) from -r to x.
double areaUnderArc(double x, double r) {
    if (x <= -r) return 0;
    if (x >= r) return r * r * std::numbers::pi / 2;
    return (x * std::sqrt(r * r - x * x) + r * r * arcSine(x / r)) / 2 + r * r * std::numbers::pi / 4;
}

// One edge of a pixel row, at height y from a disc's centre: the integral from -r to x of how much
// of the disc's column at u lies below y, h(u) + sign(y) min(h(u), |y|), where h is the arc.
struct RowEdge {
    double sign, level, reach, arcBelow, arcAbove;

    RowEdge(double y, double r)
        : sign(y < 0 ? -1 : 1), level(std::abs(y)), reach(level >= r ? 0 : std::sqrt(r * r - level * level)),
          arcBelow(areaUnderArc(-reach, r)), arcAbove(areaUnderArc(reach, r)) {}

    // arc: areaUnderArc(x), needed only where |x| passes reach.
    double below(double x, double arc) const {
        const double capped = x <= -reach ? arc : x <= reach ? arcBelow + level * (x + reach) : arcBelow + level * 2 * reach + arc - arcAbove;
        return arc + sign * capped;
    }
};

// Each pixel's share of a disc, exactly: the area of the disc in the pixel, from the integrals at
// the pixel row's edges and at its columns' boundaries, in 256ths as an anti-aliasing rasteriser
// counts them. Only pixels the edge crosses need the integrals: the rest are wholly in or out.
// The columns [first, end) of the row that any of the disc reaches, or an empty span.
std::pair<int, int> discRowCoverage(const RowEdge& top, const RowEdge& bottom, double cx, double r, int left,
                                    int count, std::uint8_t* coverage) {
    const double inner = std::min(top.reach, bottom.reach);
    const double outer = top.sign != bottom.sign ? r : std::max(top.reach, bottom.reach);
    if (!(outer > 0)) return {0, 0};
    const auto integral = [&](double x) {
        const double arc = std::abs(x) > inner ? areaUnderArc(x, r) : 0;
        return bottom.below(x, arc) - top.below(x, arc);
    };
    const int first = std::clamp(int(std::floor(cx - outer)) - left, 0, count);
    const int end = std::clamp(int(std::ceil(cx + outer)) - left, first, count);
    for (int i = first; i < end; ++i) {
        const double x = left + i - cx;
        coverage[i] = x >= -inner && x + 1 <= inner
                          ? 255
                          : std::uint8_t(std::clamp(int((integral(x + 1) - integral(x)) * 256), 0, 255));
    }
    return {first, end};
}

// The discs over the picture's rows first .. last - 1, in order, each disc's light added straight
// into the rows by its exact coverage. areas: each disc's pixels within the picture.
void drawSpritesOverRows(QImage& result, const std::vector<BokehSprite>& sprites, const std::vector<QRect>& areas,
                         int first, int last) {
    std::uint8_t* const bits = result.bits();
    const qsizetype line = result.bytesPerLine();
    std::vector<std::uint8_t> coverage(std::size_t(result.width()));
    for (std::size_t k = 0; k < sprites.size(); ++k) {
        const BokehSprite& sprite = sprites[k];
        const QRect& area = areas[k];
        const int top = std::max(area.top(), first), bottom = std::min(area.bottom() + 1, last);
        if (area.isEmpty() || top >= bottom) continue;
        const double m = std::max({sprite.red, sprite.green, sprite.blue});
        if (!(m > 0)) continue;
        const std::uint32_t light = kernels::premultipliedRgba(
            QColor::fromRgbF(float(sprite.red / m), float(sprite.green / m), float(sprite.blue / m), float(m)).rgba());
        // Each row's lower edge is the next one's upper edge.
        RowEdge upper(top - sprite.y, sprite.radius);
        for (int y = top; y < bottom; ++y) {
            const RowEdge lower(y + 1 - sprite.y, sprite.radius);
            const auto [from, to] =
                discRowCoverage(upper, lower, sprite.x, sprite.radius, area.left(), area.width(), coverage.data());
            if (from < to)
                addLight(bits + y * line + std::int64_t(area.left() + from) * 4, coverage.data() + from, to - from,
                         light);
            upper = lower;
        }
    }
}

}  // namespace

// In bands of rows side by side; a band adds the discs in order, so every pixel sums them as one
// canvas drawing each in turn would.
QImage drawBokehSprites(const QImage& image, const std::vector<BokehSprite>& sprites) {
    QImage result = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied).copy();
    std::int64_t covered = 0;
    std::vector<QRect> areas;
    areas.reserve(sprites.size());
    for (const BokehSprite& sprite : sprites) {
        areas.push_back(coverageArea(ovalOf(sprite)) & result.rect());
        covered += std::int64_t(areas.back().width()) * areas.back().height();
    }
    const int height = result.height();
    if (covered == 0 || height <= 0) return result;
    kernels::forEachBand(height, covered / height + 1,
                         [&](int begin, int end) { drawSpritesOverRows(result, sprites, areas, begin, end); });
    return result;
}

}  // namespace vd
