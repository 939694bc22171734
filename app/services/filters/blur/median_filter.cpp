#include "services/filters/blur/median_filter.h"

#include "services/filters/engine/band_slice.h"
#include "services/filters/engine/clamped_window.h"
#include "services/filters/engine/run_in_bands.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace vd {

namespace {

constexpr int kStaleMedianSegment = -1073741824;
constexpr int kMedianFine = 1024;   // 4 channels x 256 bins a column
constexpr int kMedianCoarse = 64;   // 4 channels x 16 bins of 16 values
// Counts stay in range: a column holds 2 r + 1 pixels (16 bits), the window (2 r + 1)^2 (31 bits).
constexpr int kMaxMedianRadius = 23000;

class MedianBand {
  public:
    MedianBand(const BandSlice& slice, int radius, int threshold)
        : _slice(slice), _radius(radius), _threshold(threshold), _width(slice.width),
          _colFine(std::size_t(_width) * kMedianFine, 0), _colCoarse(std::size_t(_width) * kMedianCoarse, 0) {}

    QByteArray run() {
        const int start = _slice.start, end = _slice.end;
        QByteArray out(qsizetype(end - start) * _width * 4, Qt::Uninitialized);
        auto* target = reinterpret_cast<std::uint8_t*>(out.data());
        forClampedWindow(start, _radius, _slice.height, [this](int y, int count) { addRow(y, count); });
        const int half = (2 * _radius + 1) * (2 * _radius + 1) / 2;
        for (int y = start; y < end; ++y) {
            if (y > start) {
                const int removed = clampRow(y - _radius - 1), added = clampRow(y + _radius);
                if (removed != added) {
                    addRow(removed, -1);
                    addRow(added, 1);
                }
            }
            std::fill(_kernelCoarse.begin(), _kernelCoarse.end(), 0);
            forClampedWindow(0, _radius, _width, [this](int x, int count) { moveCoarse(x, count); });
            std::fill(_stamps.begin(), _stamps.end(), kStaleMedianSegment);
            const std::uint8_t* input = pixels() + _slice.rowStart(y) * 4;
            std::uint8_t* line = target + qsizetype(y - start) * _width * 4;
            for (int x = 0; x < _width; ++x) {
                _column = x;
                if (x > 0) {
                    const int added = clampColumn(x + _radius), removed = clampColumn(x - _radius - 1);
                    if (added != removed) {
                        moveCoarse(added, 1);
                        moveCoarse(removed, -1);
                    }
                }
                std::uint8_t* p = line + 4 * x;
                for (int k = 0; k < 4; ++k) {
                    const int median = medianOf(k, half), own = input[4 * x + k];
                    p[k] = std::uint8_t(_threshold < 0 || std::abs(median - own) > _threshold ? median : own);
                }
                for (int k = 0; k < 3; ++k) p[k] = std::min(p[k], p[3]);
            }
        }
        return out;
    }

  private:
    const std::uint8_t* pixels() const { return reinterpret_cast<const std::uint8_t*>(_slice.bytes.constData()); }
    int clampRow(int y) const { return std::clamp(y, 0, _slice.height - 1); }
    int clampColumn(int x) const { return std::clamp(x, 0, _width - 1); }

    void addRow(int y, int sign) {
        const std::uint8_t* row = pixels() + _slice.rowStart(y) * 4;
        for (int x = 0; x < _width; ++x)
            for (int k = 0; k < 4; ++k) {
                const int v = row[4 * x + k];
                _colFine[std::size_t(x) * kMedianFine + k * 256 + v] += std::uint16_t(sign);
                _colCoarse[std::size_t(x) * kMedianCoarse + k * 16 + (v >> 4)] += std::uint16_t(sign);
            }
    }

    void moveCoarse(int column, int sign) {
        const std::uint16_t* source = &_colCoarse[std::size_t(column) * kMedianCoarse];
        for (int i = 0; i < kMedianCoarse; ++i) _kernelCoarse[i] += sign * int(source[i]);
    }

    void moveFine(int segment, int column, int sign) {
        const int k = segment / 16, b = segment % 16;
        const std::uint16_t* source = &_colFine[std::size_t(column) * kMedianFine + k * 256 + b * 16];
        int* kernel = &_kernelFine[k * 256 + b * 16];
        for (int i = 0; i < 16; ++i) kernel[i] += sign * int(source[i]);
    }

    void syncFine(int segment) {
        int& stamp = _stamps[segment];
        const int x = _column;
        if (stamp == x) return;
        if (stamp == kStaleMedianSegment || x - stamp > 2 * _radius + 1) {
            const int k = segment / 16, b = segment % 16;
            std::fill_n(&_kernelFine[k * 256 + b * 16], 16, 0);
            forClampedWindow(x, _radius, _width, [&](int column, int count) { moveFine(segment, column, count); });
        } else {
            for (int i = stamp + 1; i <= x; ++i) {
                const int added = clampColumn(i + _radius), removed = clampColumn(i - _radius - 1);
                if (added == removed) continue;
                moveFine(segment, added, 1);
                moveFine(segment, removed, -1);
            }
        }
        stamp = x;
    }

    int medianOf(int k, int half) {
        int sum = 0, b = 0;
        for (; b < 16; ++b) {
            if (sum + _kernelCoarse[k * 16 + b] > half) break;
            sum += _kernelCoarse[k * 16 + b];
        }
        b = std::min(b, 15);
        syncFine(k * 16 + b);
        for (int v = b * 16; v < b * 16 + 16; ++v) {
            sum += _kernelFine[k * 256 + v];
            if (sum > half) return v;
        }
        return b * 16 + 15;
    }

    const BandSlice& _slice;
    int _radius, _threshold, _width;
    std::vector<std::uint16_t> _colFine, _colCoarse;
    std::vector<int> _kernelFine = std::vector<int>(kMedianFine, 0);
    std::vector<int> _kernelCoarse = std::vector<int>(kMedianCoarse, 0);
    std::vector<int> _stamps = std::vector<int>(kMedianCoarse, kStaleMedianSegment);
    int _column = 0;
};

}  // namespace

QByteArray medianRows(const BandSlice& slice, int radius, int threshold) {
    return MedianBand(slice, radius, threshold).run();
}

Task<QImage> medianFilter(QImage image, int radius, const FilterRunContext& context, int threshold, int processors) {
    const int r = std::clamp(radius, 1, kMaxMedianRadius);
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandKernel kernel = [r, threshold](const BandSlice& slice) { return medianRows(slice, r, threshold); };
    co_return co_await runPixelateBands(std::move(image), r, context, std::move(kernel), processors);
}

}  // namespace vd
