#include "engine/filters/blur/surface_blur.h"

#include "engine/filters/engine/band_slice.h"
#include "engine/filters/engine/clamped_window.h"
#include "engine/filters/engine/run_in_bands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vd {

namespace {

constexpr int kStaleSurfaceSegment = -1073741824;
constexpr int kSurfaceFine = 768;     // 3 channels x 256 bins a column
constexpr int kSurfaceMoments = 144;  // 3 channels x 16 coarse bins x (weight, weight x value, weight x value^2)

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
            for (int k = 0; k < 3; ++k)
                straight[3 * i + k] = a == 0 ? 0 : std::uint8_t(std::min(255, (p[4 * i + k] * 255 + a / 2) / a));
        }
    }
};

// The channel's answer from its window's tent-weighted sum and weight: the rounded weighted mean,
// premultiplied again.
std::uint8_t surfaceAnswer(std::int64_t weighted, std::int64_t weight, std::int64_t value, std::int64_t alpha) {
    if (weight <= 0) return std::uint8_t((alpha * value + 127) / 255);
    return std::uint8_t((alpha * ((weighted + weight / 2) / weight) + 127) / 255);
}

// Radii up to this visit the window's pixels one by one: fewer operations than the sliding
// histograms' upkeep below it, with the same integers, which for (2 r + 1)^2 pixels of weight
// 255 x 255 at level 255 stay inside 32 bits.
constexpr int kSurfaceWindowRadius = 5;

class SurfaceWindow {
  public:
    SurfaceWindow(const BandSlice& slice, int channels, int radius, int threshold)
        : _slice(slice), _planes(slice), _channels(channels), _radius(radius), _threshold(std::max(1, threshold)) {}

    QByteArray run() const {
        const int width = _slice.width, side = 2 * _radius + 1;
        QByteArray out(qsizetype(_slice.end - _slice.start) * width * 4, Qt::Uninitialized);
        auto* target = reinterpret_cast<std::uint8_t*>(out.data());
        const auto* input = reinterpret_cast<const std::uint8_t*>(_slice.bytes.constData());
        std::vector<qsizetype> rows(static_cast<std::size_t>(side));
        std::vector<int> columns(static_cast<std::size_t>(side));
        for (int y = _slice.start; y < _slice.end; ++y) {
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
                    const std::int32_t near = std::max(0, _threshold - std::abs(int(tap[k]) - int(centre[k])));
                    weight[k] += tapAlpha * near;
                    weighted[k] += tapAlpha * near * tap[k];
                }
            }
        for (int k = 0; k < 3; ++k)
            p[k] = (_channels >> k) & 1 ? surfaceAnswer(weighted[k], weight[k], centre[k], a) : input[4 * index + k];
    }

    const BandSlice& _slice;
    StraightPlanes _planes;
    int _channels, _radius, _threshold;
};

class SurfaceBand {
  public:
    SurfaceBand(const BandSlice& slice, int channels, int radius, int threshold)
        : _slice(slice),
          _channels(channels),
          _radius(radius),
          _threshold(std::max(1, threshold)),
          _width(slice.width),
          _colFine(std::size_t(_width) * kSurfaceFine, 0),
          _colMoments(std::size_t(_width) * kSurfaceMoments, 0) {
        StraightPlanes planes(slice);
        _alpha = std::move(planes.alpha);
        _straight = std::move(planes.straight);
    }

    QByteArray run() {
        const int start = _slice.start, end = _slice.end;
        QByteArray out(qsizetype(end - start) * _width * 4, Qt::Uninitialized);
        auto* target = reinterpret_cast<std::uint8_t*>(out.data());
        const auto* input = reinterpret_cast<const std::uint8_t*>(_slice.bytes.constData());
        forClampedWindow(start, _radius, _slice.height, [this](int y, int count) { addRow(y, count); });
        for (int y = start; y < end; ++y) {
            std::fill(_fineStamps.begin(), _fineStamps.end(), kStaleSurfaceSegment);
            std::fill(_coarseStamps.begin(), _coarseStamps.end(), kStaleSurfaceSegment);
            const qsizetype row = _slice.rowStart(y);
            std::uint8_t* line = target + qsizetype(y - start) * _width * 4;
            for (int x = 0; x < _width; ++x) {
                const qsizetype i = row + x;
                const int a = _alpha[i];
                std::uint8_t* p = line + 4 * x;
                p[3] = std::uint8_t(a);
                if (a == 0) {
                    p[0] = p[1] = p[2] = 0;
                    continue;
                }
                _column = x;
                for (int k = 0; k < 3; ++k)
                    p[k] = (_channels >> k) & 1 ? query(k, _straight[3 * i + k], a) : input[4 * i + k];
            }
            if (y + 1 < end) {
                const int removed = clampRow(y - _radius), added = clampRow(y + _radius + 1);
                if (removed != added) {
                    addRow(removed, -1);
                    addRow(added, 1);
                }
            }
        }
        return out;
    }

  private:
    int clampRow(int y) const { return std::clamp(y, 0, _slice.height - 1); }
    int clampColumn(int x) const { return std::clamp(x, 0, _width - 1); }

    void addRow(int y, int sign) {
        const qsizetype row = _slice.rowStart(y);
        for (int c = 0; c < _width; ++c) {
            const std::int64_t a = _alpha[row + c];
            if (a == 0) continue;
            for (int k = 0; k < 3; ++k) {
                const std::int64_t v = _straight[3 * (row + c) + k];
                _colFine[std::size_t(c) * kSurfaceFine + k * 256 + v] += std::int32_t(sign * a);
                std::int64_t* m = &_colMoments[std::size_t(c) * kSurfaceMoments + k * 48 + (v >> 4) * 3];
                m[0] += sign * a;
                m[1] += sign * a * v;
                m[2] += sign * a * v * v;
            }
        }
    }

    template <typename Move>
    void sync(int& stamp, const Move& move, void (SurfaceBand::*clear)(int), int segment) {
        const int x = _column;
        if (stamp == x) return;
        if (stamp == kStaleSurfaceSegment || x - stamp > _radius) {
            (this->*clear)(segment);
            forClampedWindow(x, _radius, _width, [&](int column, int count) { move(column, count); });
        } else {
            for (int i = stamp + 1; i <= x; ++i) {
                const int added = clampColumn(i + _radius), removed = clampColumn(i - _radius - 1);
                if (added == removed) continue;
                move(added, 1);
                move(removed, -1);
            }
        }
        stamp = x;
    }

    void clearFine(int segment) { std::fill_n(&_kernelFine[(segment / 16) * 256 + (segment % 16) * 16], 16, 0); }
    void clearCoarse(int segment) { std::fill_n(&_kernelMoments[(segment / 16) * 48 + (segment % 16) * 3], 3, 0); }

    void syncFine(int segment) {
        const int offset = (segment / 16) * 256 + (segment % 16) * 16;
        sync(
            _fineStamps[segment],
            [&](int column, int sign) {
                const std::int32_t* source = &_colFine[std::size_t(column) * kSurfaceFine + offset];
                for (int i = 0; i < 16; ++i) _kernelFine[offset + i] += std::int64_t(sign) * source[i];
            },
            &SurfaceBand::clearFine, segment);
    }

    void syncCoarse(int segment) {
        const int offset = (segment / 16) * 48 + (segment % 16) * 3;
        sync(
            _coarseStamps[segment],
            [&](int column, int sign) {
                const std::int64_t* source = &_colMoments[std::size_t(column) * kSurfaceMoments + offset];
                for (int i = 0; i < 3; ++i) _kernelMoments[offset + i] += sign * source[i];
            },
            &SurfaceBand::clearCoarse, segment);
    }

    // Weight, first and second moment of channel k's values lo..hi in the window.
    void moments(int k, int lo, int hi, std::int64_t& n, std::int64_t& s, std::int64_t& q) {
        n = s = q = 0;
        if (hi < lo) return;
        for (int b = lo / 16; b <= hi / 16; ++b) {
            const int segment = k * 16 + b;
            if (b * 16 >= lo && b * 16 + 15 <= hi) {
                syncCoarse(segment);
                const std::int64_t* m = &_kernelMoments[k * 48 + b * 3];
                n += m[0];
                s += m[1];
                q += m[2];
                continue;
            }
            syncFine(segment);
            for (int j = std::max(lo, b * 16); j <= std::min(hi, b * 16 + 15); ++j) {
                const std::int64_t count = _kernelFine[k * 256 + j];
                n += count;
                s += j * count;
                q += std::int64_t(j) * j * count;
            }
        }
    }

    std::uint8_t query(int k, std::int64_t v, std::int64_t a) {
        const std::int64_t t = _threshold;
        std::int64_t nl, sl, ql, nh, sh, qh;
        moments(k, int(std::max<std::int64_t>(v - t + 1, 0)), int(v), nl, sl, ql);
        moments(k, int(v + 1), int(std::min<std::int64_t>(v + t - 1, 255)), nh, sh, qh);
        return surfaceAnswer(ql + (t - v) * sl + (v + t) * sh - qh, sl + (t - v) * nl + (v + t) * nh - sh, v, a);
    }

    const BandSlice& _slice;
    int _channels, _radius, _threshold, _width;
    std::vector<std::uint8_t> _alpha, _straight;
    std::vector<std::int32_t> _colFine;
    std::vector<std::int64_t> _colMoments;
    // 64-bit: a window of (2r + 1)^2 pixels of weight 255 outgrows 32 bits for radii past about 1,450.
    std::vector<std::int64_t> _kernelFine = std::vector<std::int64_t>(kSurfaceFine, 0);
    std::vector<std::int64_t> _kernelMoments = std::vector<std::int64_t>(kSurfaceMoments, 0);
    std::vector<int> _fineStamps = std::vector<int>(48, kStaleSurfaceSegment);
    std::vector<int> _coarseStamps = std::vector<int>(48, kStaleSurfaceSegment);
    int _column = 0;
};

}  // namespace

QByteArray surfaceBlurRows(const BandSlice& slice, int channels, int radius, int threshold) {
    if (radius <= kSurfaceWindowRadius && threshold <= 255)
        return SurfaceWindow(slice, channels, radius, threshold).run();
    return SurfaceBand(slice, channels, radius, threshold).run();
}

Task<QImage> surfaceBlur(QImage image, int radius, const FilterRunContext& context, int threshold, int processors) {
    const int r = std::max(1, radius), t = std::max(1, threshold);
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandKernel kernel = [r, t](const BandSlice& slice) { return surfaceBlurRows(slice, 7, r, t); };
    co_return co_await runPixelateBands(std::move(image), r, context, std::move(kernel), processors);
}

Task<QImage> despeckle(QImage image, const FilterRunContext& context, double pixelsPerUnit) {
    return surfaceBlur(std::move(image), std::max(1, int(std::lround(pixelsPerUnit * 2))), context, 12);
}

}  // namespace vd
