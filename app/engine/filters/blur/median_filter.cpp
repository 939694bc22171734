#include "engine/filters/blur/median_filter.h"

#include "engine/filters/engine/band_slice.h"
#include "engine/filters/engine/clamped_window.h"
#include "engine/filters/engine/run_in_bands.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vd {

namespace {

constexpr int kStaleMedianSegment = -1073741824;
constexpr int kMedianFine = 1024;  // 4 channels x 256 bins a column
constexpr int kMedianCoarse = 64;  // 4 channels x 16 bins of 16 values
// Counts stay in range: a column holds 2 r + 1 pixels (16 bits), the window (2 r + 1)^2 (31 bits).
constexpr int kMaxMedianRadius = 23000;
// Histogram columns a stripe keeps: about half a megabyte of them, so they stay in the cache
// while the stripe walks down the band.
constexpr int kStripeHistogramColumns = 240;
constexpr int kMinStripeColumns = 64;

// The band in stripes of columns, each walked down the band: the stripe's column histograms take
// the row entering and the row leaving the window, then the window slides across the stripe.
// Count holds a window's counts: 16 bits while they fit, so that a column moves in few vector steps.
template <typename Count>
class MedianBand {
  public:
    MedianBand(const BandSlice& slice, int radius, int threshold)
        : _slice(slice), _radius(radius), _threshold(threshold), _width(slice.width) {}

    QByteArray run() {
        QByteArray out(qsizetype(_slice.end - _slice.start) * _width * 4, Qt::Uninitialized);
        const int stripe = std::max(kMinStripeColumns, kStripeHistogramColumns - 2 * _radius);
        for (int x0 = 0; x0 < _width; x0 += stripe)
            runStripe(x0, std::min(_width, x0 + stripe), reinterpret_cast<std::uint8_t*>(out.data()));
        return out;
    }

  private:
    const std::uint8_t* pixels() const { return reinterpret_cast<const std::uint8_t*>(_slice.bytes.constData()); }
    const std::uint8_t* row(int y) const { return pixels() + _slice.rowStart(y) * 4; }
    int clampRow(int y) const { return std::clamp(y, 0, _slice.height - 1); }
    int clampColumn(int x) const { return std::clamp(x, 0, _width - 1); }

    void runStripe(int x0, int x1, std::uint8_t* target) {
        _first = clampColumn(x0 - _radius);
        const int columns = clampColumn(x1 - 1 + _radius) - _first + 1;
        _colFine.assign(std::size_t(columns) * kMedianFine, 0);
        _colCoarse.assign(std::size_t(columns) * kMedianCoarse, 0);
        const int start = _slice.start, end = _slice.end;
        forClampedWindow(start, _radius, _slice.height, [&](int y, int count) { addRow(y, count, columns); });
        const int half = (2 * _radius + 1) * (2 * _radius + 1) / 2;
        for (int y = start; y < end; ++y) {
            if (y > start) {
                const int removed = clampRow(y - _radius - 1), added = clampRow(y + _radius);
                if (removed != added) {
                    addRow(removed, std::uint16_t(-1), columns);
                    addRow(added, 1, columns);
                }
            }
            std::fill(std::begin(_kernelCoarse), std::end(_kernelCoarse), Count(0));
            forClampedWindow(x0, _radius, _width, [this](int x, int count) { addCoarse(x, Count(count)); });
            std::fill(std::begin(_stamps), std::end(_stamps), kStaleMedianSegment);
            const std::uint8_t* input = row(y);
            std::uint8_t* line = target + qsizetype(y - start) * _width * 4;
            for (int x = x0; x < x1; ++x) {
                _column = x;
                if (x > x0) {
                    const int added = clampColumn(x + _radius), removed = clampColumn(x - _radius - 1);
                    if (added != removed) moveCoarse(added, removed);
                }
                writePixel(input + 4 * x, line + 4 * x, half);
            }
        }
    }

    void writePixel(const std::uint8_t* own, std::uint8_t* p, int half) {
        for (int k = 0; k < 4; ++k) {
            const int median = medianOf(k, half);
            p[k] = std::uint8_t(_threshold < 0 || std::abs(median - own[k]) > _threshold ? median : own[k]);
        }
        for (int k = 0; k < 3; ++k) p[k] = std::min(p[k], p[3]);
    }

    // count is added modulo 2^16: a removal passes the two's complement of one.
    void addRow(int y, int count, int columns) {
        const std::uint8_t* line = row(y) + 4 * _first;
        const auto step = std::uint16_t(count);
        for (int c = 0; c < columns; ++c) {
            std::uint16_t* fine = &_colFine[std::size_t(c) * kMedianFine];
            std::uint16_t* coarse = &_colCoarse[std::size_t(c) * kMedianCoarse];
            for (int k = 0; k < 4; ++k) {
                const int v = line[4 * c + k];
                fine[k * 256 + v] += step;
                coarse[k * 16 + (v >> 4)] += step;
            }
        }
    }

    const std::uint16_t* coarseOf(int column) const {
        return &_colCoarse[std::size_t(column - _first) * kMedianCoarse];
    }
    const std::uint16_t* fineOf(int column, int segment) const {
        return &_colFine[std::size_t(column - _first) * kMedianFine + segment * 16];
    }

    void addCoarse(int column, Count count) {
        const std::uint16_t* source = coarseOf(column);
        for (int i = 0; i < kMedianCoarse; ++i) _kernelCoarse[i] += Count(count * source[i]);
    }

    // Unsigned sums wrap, and the true counts fit Count, so adding before subtracting is exact.
    void moveCoarse(int added, int removed) {
        const std::uint16_t* in = coarseOf(added);
        const std::uint16_t* out = coarseOf(removed);
        for (int i = 0; i < kMedianCoarse; ++i) _kernelCoarse[i] = Count(_kernelCoarse[i] + in[i] - out[i]);
    }

    void addFine(int segment, int column, Count count) {
        const std::uint16_t* source = fineOf(column, segment);
        Count* kernel = &_kernelFine[segment * 16];
        for (int i = 0; i < 16; ++i) kernel[i] += Count(count * source[i]);
    }

    void moveFine(int segment, int added, int removed) {
        const std::uint16_t* in = fineOf(added, segment);
        const std::uint16_t* out = fineOf(removed, segment);
        Count* kernel = &_kernelFine[segment * 16];
        for (int i = 0; i < 16; ++i) kernel[i] = Count(kernel[i] + in[i] - out[i]);
    }

    void syncFine(int segment) {
        int& stamp = _stamps[segment];
        const int x = _column;
        if (stamp == x) return;
        if (stamp == kStaleMedianSegment || x - stamp > 2 * _radius + 1) {
            std::fill_n(&_kernelFine[segment * 16], 16, Count(0));
            forClampedWindow(x, _radius, _width,
                             [&](int column, int count) { addFine(segment, column, Count(count)); });
        } else {
            for (int i = stamp + 1; i <= x; ++i) {
                const int added = clampColumn(i + _radius), removed = clampColumn(i - _radius - 1);
                if (added != removed) moveFine(segment, added, removed);
            }
        }
        stamp = x;
    }

    int medianOf(int k, int half) {
        int sum = 0, b = 0;
        for (; b < 16; ++b) {
            if (sum + int(_kernelCoarse[k * 16 + b]) > half) break;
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
    int _first = 0;  // the image column of the stripe's first histogram column
    std::vector<std::uint16_t> _colFine, _colCoarse;
    Count _kernelFine[kMedianFine] = {};
    Count _kernelCoarse[kMedianCoarse] = {};
    int _stamps[kMedianCoarse] = {};
    int _column = 0;
};

// Batcher's odd-even merge sort of n (a power of two) values as its comparator pairs.
std::vector<std::pair<int, int>> sortingNetwork(int n) {
    std::vector<std::pair<int, int>> pairs;
    for (int p = 1; p < n; p *= 2)
        for (int k = p; k >= 1; k /= 2)
            for (int j = k % p; j <= n - 1 - k; j += 2 * k)
                for (int i = 0; i <= std::min(k - 1, n - j - k - 1); ++i)
                    if ((i + j) / (p * 2) == (i + j + k) / (p * 2)) pairs.emplace_back(i + j, i + j + k);
    return pairs;
}

// The comparators of that network a window of count values (the rest 255s, sorting last) needs
// for its value at place: a comparator against a 255 leaves its other value where the lower
// one goes, so it renames a place instead of comparing, and one whose results reach neither the
// place nor a comparator that does is dropped. Pairs of places in values; where the answer ends.
struct SelectionNetwork {
    std::vector<std::pair<int, int>> pairs;
    int answer = 0;
};

SelectionNetwork selectionNetwork(int n, int count, int place) {
    const auto places = static_cast<std::size_t>(n);
    std::vector<int> slot(places);
    std::vector<char> padded(places);
    for (int i = 0; i < n; ++i) slot[std::size_t(i)] = i, padded[std::size_t(i)] = i >= count;
    std::vector<std::pair<int, int>> compared;
    for (const auto& [a, b] : sortingNetwork(n)) {
        if (padded[std::size_t(b)]) continue;
        if (padded[std::size_t(a)]) {
            std::swap(slot[std::size_t(a)], slot[std::size_t(b)]);
            std::swap(padded[std::size_t(a)], padded[std::size_t(b)]);
            continue;
        }
        compared.emplace_back(slot[std::size_t(a)], slot[std::size_t(b)]);
    }
    SelectionNetwork network{{}, slot[std::size_t(place)]};
    std::vector<char> needed(places);
    needed[std::size_t(network.answer)] = 1;
    for (auto it = compared.rbegin(); it != compared.rend(); ++it)
        if (needed[std::size_t(it->first)] || needed[std::size_t(it->second)]) {
            needed[std::size_t(it->first)] = needed[std::size_t(it->second)] = 1;
            network.pairs.push_back(*it);
        }
    std::reverse(network.pairs.begin(), network.pairs.end());
    return network;
}

// Windows of 3 x 3 and 5 x 5 through a selection network, four pixels' channels at a time on byte
// lanes: the window's values padded to a power of two with 255s, which sort last and leave the
// median where the histograms find it.
class SmallMedianBand {
  public:
    SmallMedianBand(const BandSlice& slice, int radius, int threshold)
        : _slice(slice), _radius(radius), _threshold(threshold),
          _network(selectionNetwork(radius == 1 ? 16 : 32, (2 * radius + 1) * (2 * radius + 1),
                                    (2 * radius + 1) * (2 * radius + 1) / 2)) {}

    QByteArray run() const {
        const int width = _slice.width;
        QByteArray out(qsizetype(_slice.end - _slice.start) * width * 4, Qt::Uninitialized);
        auto* target = reinterpret_cast<std::uint8_t*>(out.data());
        for (int y = _slice.start; y < _slice.end; ++y)
            for (int x = 0; x < width; x += 4)
                block(y, x, std::min(4, width - x), target + (qsizetype(y - _slice.start) * width + x) * 4);
        return out;
    }

  private:
    const std::uint8_t* row(int y) const {
        return reinterpret_cast<const std::uint8_t*>(_slice.bytes.constData()) + _slice.rowStart(y) * 4;
    }

    // Up to four pixels from x on row y.
    void block(int y, int x, int count, std::uint8_t* out) const {
        const int width = _slice.width;
        __m128i values[32];
        int n = 0;
        const bool inside = count == 4 && x - _radius >= 0 && x + 3 + _radius < width;
        for (int dy = -_radius; dy <= _radius; ++dy) {
            const std::uint8_t* line = row(y + dy);
            for (int dx = -_radius; dx <= _radius; ++dx) {
                if (inside) {
                    values[n++] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 4 * (x + dx)));
                    continue;
                }
                alignas(16) std::uint8_t gathered[16] = {};
                for (int i = 0; i < count; ++i)
                    std::memcpy(gathered + 4 * i, line + 4 * std::clamp(x + i + dx, 0, width - 1), 4);
                values[n++] = _mm_load_si128(reinterpret_cast<const __m128i*>(gathered));
            }
        }
        for (const auto& [a, b] : _network.pairs) {
            const __m128i low = _mm_min_epu8(values[a], values[b]);
            values[b] = _mm_max_epu8(values[a], values[b]);
            values[a] = low;
        }
        __m128i median = values[_network.answer];
        alignas(16) std::uint8_t own[16] = {};
        std::memcpy(own, row(y) + 4 * x, std::size_t(4 * count));
        if (_threshold >= 0) {
            const __m128i mine = _mm_load_si128(reinterpret_cast<const __m128i*>(own));
            const __m128i apart = _mm_or_si128(_mm_subs_epu8(median, mine), _mm_subs_epu8(mine, median));
            // Lanes no further apart than the threshold keep their own value.
            const __m128i near = _mm_cmpeq_epi8(_mm_subs_epu8(apart, _mm_set1_epi8(char(_threshold))), _mm_setzero_si128());
            median = _mm_or_si128(_mm_and_si128(near, mine), _mm_andnot_si128(near, median));
        }
        __m128i alpha = _mm_srli_epi32(median, 24);
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 8));
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        alignas(16) std::uint8_t result[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(result), _mm_min_epu8(median, alpha));
        std::memcpy(out, result, std::size_t(4 * count));
    }

    const BandSlice& _slice;
    int _radius, _threshold;
    SelectionNetwork _network;
};

}  // namespace

QByteArray medianRows(const BandSlice& slice, int radius, int threshold) {
#ifdef __SSE2__
    if (radius <= 2) return SmallMedianBand(slice, radius, threshold).run();
#endif
    if ((2 * radius + 1) * (2 * radius + 1) <= 0xffff) return MedianBand<std::uint16_t>(slice, radius, threshold).run();
    return MedianBand<std::uint32_t>(slice, radius, threshold).run();
}

Task<QImage> medianFilter(QImage image, int radius, const FilterRunContext& context, int threshold, int processors) {
    const int r = std::clamp(radius, 1, kMaxMedianRadius);
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandKernel kernel = [r, threshold](const BandSlice& slice) { return medianRows(slice, r, threshold); };
    co_return co_await runPixelateBands(std::move(image), r, context, std::move(kernel), processors);
}

}  // namespace vd
