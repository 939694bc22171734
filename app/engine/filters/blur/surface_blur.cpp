/*
 * Blurs each colour channel by averaging nearby pixels of similar tone, so edges with steps of the
 * threshold or more are kept. surfaceBlur clamps its settings and hands the band runner a kernel
 * that calls surfaceBlurRows. That function picks between a direct window scan and the sliding
 * histograms. The scan works on straight colour: StraightPlanes divides alpha out, SurfaceWindow
 * sums the taps, and surfaceAnswer rounds the mean and multiplies alpha back in.
 */
#include "engine/filters/blur/surface_blur.h"

#include "engine/filters/blur/surface_histograms.h"

#include "engine/filters/engine/band_slice.h"
#include "engine/filters/engine/run_in_bands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vd {

namespace {

// A band's alpha and straight colour, pixel by pixel as the slice holds them.
struct StraightPlanes {
    std::vector<std::uint8_t> alpha, straight;

    explicit StraightPlanes(const BandSlice& slice) {
        const qsizetype count = slice.bytes.size() / 4;
        alpha.resize(count);
        straight.resize(count * 3);
        const auto* p = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
        for (qsizetype i = 0; i < count; ++i) {
            const int a = p[4 * i + 3];
            alpha[i] = std::uint8_t(a);
            // Rounded division: alpha 128 with a stored 64 gives (16320 + 64) / 128 = 128. The cap
            // at 255 covers a colour stored above its alpha, which would otherwise wrap in the
            // byte.
            for (int k = 0; k < 3; ++k)
                straight[3 * i + k] = a == 0 ? 0 : std::uint8_t(std::min(255, (p[4 * i + k] * 255 + a / 2) / a));
        }
    }
};

// The channel's answer from its window's tent-weighted sum and weight: the rounded weighted mean,
// premultiplied again.
std::uint8_t surfaceAnswer(std::int64_t weighted, std::int64_t weight, std::int64_t value, std::int64_t alpha) {
    // With no weight there is nothing to divide by, so the pixel keeps its own value.
    if (weight <= 0) return std::uint8_t((alpha * value + 127) / 255);
    return std::uint8_t((alpha * ((weighted + weight / 2) / weight) + 127) / 255);
}

// Radii up to this visit the window's pixels one by one: no dearer than sliding a histogram of
// every level a pixel, with the same integers, which for (2 r + 1)^2 pixels of weight 255 x 255
// at level 255 stay inside 32 bits.
constexpr int kSurfaceWindowRadius = 2;

class SurfaceWindow {
  public:
    SurfaceWindow(const BandSlice& slice, int channels, int radius, int threshold)
        : _slice(slice), _planes(slice), _channels(channels), _radius(radius), _threshold(std::max(1, threshold)) {}

    QByteArray run() const {
        const int width = _slice.width, side = 2 * _radius + 1;
        // Left uninitialised because pixel() writes all four bytes of every pixel in the band.
        QByteArray out(qsizetype(_slice.end - _slice.start) * width * 4, Qt::Uninitialized);
        auto* target = reinterpret_cast<std::uint8_t*>(out.data());
        const auto* input = reinterpret_cast<const std::uint8_t*>(_slice.bytes.constData());
        std::vector<qsizetype> rows(static_cast<std::size_t>(side));
        std::vector<int> columns(static_cast<std::size_t>(side));
        for (int y = _slice.start; y < _slice.end; ++y) {
            // Only columns are clamped here; rows past the image's top or bottom go to rowStart as
            // they are.
            for (int j = 0; j < side; ++j) rows[std::size_t(j)] = _slice.rowStart(y - _radius + j);
            const qsizetype row = _slice.rowStart(y);
            std::uint8_t* line = target + qsizetype(y - _slice.start) * width * 4;
            for (int x = 0; x < width; ++x) {
                for (int i = 0; i < side; ++i) columns[std::size_t(i)] = std::clamp(x - _radius + i, 0, width - 1);
                pixel(row + x, rows, columns, input, line + 4 * x);
            }
        }
        return out;
    }

  private:
    void pixel(qsizetype index, const std::vector<qsizetype>& rows, const std::vector<int>& columns,
               const std::uint8_t* input, std::uint8_t* p) const {
        const int a = _planes.alpha[std::size_t(index)];
        p[3] = std::uint8_t(a);
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            return;
        }
        const std::uint8_t* centre = &_planes.straight[std::size_t(index) * 3];
        std::int32_t weight[3] = {0, 0, 0}, weighted[3] = {0, 0, 0};
        for (const qsizetype row : rows)
            for (const int column : columns) {
                const std::size_t i = std::size_t(row + column);
                const std::int32_t tapAlpha = _planes.alpha[i];
                const std::uint8_t* tap = &_planes.straight[i * 3];
                for (int k = 0; k < 3; ++k) {
                    // A tent: with threshold 12 and centre 100, a tap of 105 weighs 7 and one of
                    // 112 weighs 0. The centre tap itself weighs the full threshold, so an opaque
                    // or partly opaque pixel never ends with zero weight.
                    const std::int32_t near = std::max(0, _threshold - std::abs(int(tap[k]) - int(centre[k])));
                    weight[k] += tapAlpha * near;
                    weighted[k] += tapAlpha * near * tap[k];
                }
            }
        for (int k = 0; k < 3; ++k)
            p[k] = (_channels >> k) & 1 ? surfaceAnswer(weighted[k], weight[k], centre[k], a) : input[4 * index + k];
    }

    // Held by reference, so the slice must outlive this object.
    const BandSlice& _slice;
    StraightPlanes _planes;
    int _channels, _radius, _threshold;
};

}  // namespace

QByteArray surfaceBlurRows(const BandSlice& slice, int channels, int radius, int threshold) {
    // Each tap's closeness is at most the threshold, so the 255 limit keeps the 32-bit sums in
    // range: 25 x 255 x 255 x 255 = 414,534,375.
    if (radius <= kSurfaceWindowRadius && threshold <= 255)
        return SurfaceWindow(slice, channels, radius, threshold).run();
    return surfaceHistogramRows(slice, channels, radius, std::max(1, threshold));
}

// The coroutine owns the image but holds context by reference, so context must live until the task
// finishes.
Task<QImage> surfaceBlur(QImage image, int radius, const FilterRunContext& context, int threshold, int processors) {
    const int r = std::max(1, radius), t = std::max(1, threshold);
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandKernel kernel = [r, t](const BandSlice& slice) { return surfaceBlurRows(slice, 7, r, t); };
    co_return co_await runPixelateBands(std::move(image), r, context, std::move(kernel), processors);
}

// At 0.2 pixels per unit the radius rounds to 0 and is raised to 1; at 1.5 it is 3, which takes
// the histogram path.
Task<QImage> despeckle(QImage image, const FilterRunContext& context, double pixelsPerUnit) {
    return surfaceBlur(std::move(image), std::max(1, int(std::lround(pixelsPerUnit * 2))), context, 12);
}

}  // namespace vd
