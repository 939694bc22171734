#include "engine/filters/blur/median_filter.h"

#include "engine/filters/engine/band_slice.h"
#include "engine/filters/engine/clamped_window.h"
#include "engine/filters/engine/run_in_bands.h"
#include "framework/canvas/kernels/cpu_dispatch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace vd {

namespace {

constexpr int kStaleMedianSegment = -1073741824;
constexpr int kMedianFine = 1024;  // 4 channels x 256 bins a column
constexpr int kMedianCoarse = 64;  // 4 channels x 16 bins of 16 values
// Counts stay in range: a column holds 2 r + 1 pixels (16 bits), the window (2 r + 1)^2 (31 bits).
constexpr int kMaxMedianRadius = 23000;
// Histogram columns a stripe keeps: about half a megabyte of them, so they stay in the cache
// while the stripe walks down the band.
constexpr int kLaneStripeHistogramColumns = 240;
constexpr int kMinStripeColumns = 64;

// The band in stripes of columns, each walked down the band: the stripe's column histograms take
// the row entering and the row leaving the window, then the window slides across the stripe.
// Count holds a window's counts: 16 bits while they fit, so that a column moves in few vector steps.
template <typename Count>
class MedianBand {
  public:
    MedianBand(const BandSlice& slice, int radius, int threshold)
        : _slice(slice), _radius(radius), _threshold(threshold), _width(slice.width) {}

    void run(std::uint8_t* target) {
        const int stripe = std::max(kMinStripeColumns, kLaneStripeHistogramColumns - 2 * _radius);
        for (int x0 = 0; x0 < _width; x0 += stripe) runStripe(x0, std::min(_width, x0 + stripe), target);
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

// A run of inputs already sorted, at places start .. start + length - 1.
struct Run {
    int start = 0, length = 0;
};

// One comparator's kept results: values low and high (-1 when unkept) from values a and b.
struct NetOp {
    int a = 0, b = 0, low = -1, high = -1;
};

constexpr int kMaxNetPlaces = 32;
constexpr int kMaxNetOps = 64;

// A network's work in single assignment: inputs are values 0 .. inputs - 1, each op makes new
// values above them; outputs are the values at the wanted places.
struct NetProgram {
    std::array<NetOp, kMaxNetOps> ops{};
    std::array<int, kMaxNetPlaces> outputs{};
    int opCount = 0, inputs = 0, outputCount = 0, values = 0;
};

// Room for Batcher's network of 32 places (191 comparators).
struct Comparators {
    std::array<std::pair<int, int>, 256> pairs{};
    int count = 0;
};

// Batcher's odd-even merge sort of n (a power of two) values as its comparator pairs.
constexpr Comparators sortingNetwork(int n) {
    Comparators network;
    for (int p = 1; p < n; p *= 2)
        for (int k = p; k >= 1; k /= 2)
            for (int j = k % p; j <= n - 1 - k; j += 2 * k)
                for (int i = 0; i <= std::min(k - 1, n - j - k - 1); ++i)
                    if ((i + j) / (p * 2) == (i + j + k) / (p * 2)) network.pairs[network.count++] = {i + j, i + j + k};
    return network;
}

// Sorted runs of the inputs at their places among n (a power of two; the other places hold the
// largest value, so they sort last), inputs numbered run by run from the lowest; wanted: the
// places whose values become the outputs. The network is Batcher's less what the runs make
// idle: a comparator that swaps no 0-1 input with sorted runs swaps no real one either
// (thresholds keep the runs sorted), one against a pad renames a value, and one whose results
// reach no wanted place is dropped. Made at compile time, so that each program runs as
// straight-line code with its values in registers.
template <std::size_t R, std::size_t W>
constexpr NetProgram compileNetwork(int n, const std::array<Run, R>& runs, const std::array<int, W>& wanted) {
    const Comparators network = sortingNetwork(n);
    std::uint64_t pads = (std::uint64_t(1) << n) - 1;
    for (const Run& run : runs) pads &= ~(((std::uint64_t(1) << run.length) - 1) << run.start);
    std::array<bool, 256> swaps{};
    std::array<int, R> zeros{};
    for (;;) {
        std::uint64_t ones = pads;
        for (std::size_t k = 0; k < R; ++k)
            ones |= ((std::uint64_t(1) << (runs[k].length - zeros[k])) - 1) << (runs[k].start + zeros[k]);
        for (int c = 0; c < network.count; ++c) {
            const int a = network.pairs[c].first, b = network.pairs[c].second;
            if ((ones >> a & 1) && !(ones >> b & 1)) {
                swaps[c] = true;
                ones ^= (std::uint64_t(1) << a) | (std::uint64_t(1) << b);
            }
        }
        std::size_t k = 0;
        while (k < R && ++zeros[k] > runs[k].length) zeros[k++] = 0;
        if (k == R) break;
    }
    std::array<int, kMaxNetPlaces> at{};
    for (int& place : at) place = -1;
    NetProgram program;
    int values = 0;
    for (const Run& run : runs)
        for (int i = 0; i < run.length; ++i) at[run.start + i] = values++;
    program.inputs = values;
    std::array<NetOp, 256> made{};
    int madeCount = 0;
    for (int c = 0; c < network.count; ++c) {
        if (!swaps[c]) continue;
        int& a = at[network.pairs[c].first];
        int& b = at[network.pairs[c].second];
        if (b < 0) continue;
        if (a < 0) {
            std::swap(a, b);
            continue;
        }
        made[madeCount++] = {a, b, values, values + 1};
        a = values++;
        b = values++;
    }
    std::array<bool, 2 * 256 + kMaxNetPlaces> needed{};
    for (const int place : wanted) needed[at[place]] = true;
    std::array<NetOp, 256> kept{};
    int keptCount = 0;
    for (int c = madeCount - 1; c >= 0; --c) {
        NetOp op = made[c];
        if (!needed[op.low]) op.low = -1;
        if (!needed[op.high]) op.high = -1;
        if (op.low < 0 && op.high < 0) continue;
        needed[op.a] = needed[op.b] = true;
        kept[keptCount++] = op;
    }
    // Renumbered densely, in order.
    std::array<int, 2 * 256 + kMaxNetPlaces> number{};
    for (int& v : number) v = -1;
    for (int v = 0; v < program.inputs; ++v) number[v] = v;
    int next = program.inputs;
    for (int c = keptCount - 1; c >= 0; --c) {
        NetOp op = kept[c];
        op.a = number[op.a];
        op.b = number[op.b];
        for (int* result : {&op.low, &op.high})
            if (*result >= 0) {
                number[*result] = next;
                *result = next++;
            }
        program.ops[program.opCount++] = op;
    }
    for (const int place : wanted) program.outputs[program.outputCount++] = number[at[place]];
    program.values = next;
    return program;
}

// Byte lanes: 16 bytes a step on SSE registers, 32 on AVX ones in the AVX2 entry point. Vectors
// pass by reference: the portable build hands no AVX value across a call.
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
typedef std::uint8_t Bytes32 __attribute__((vector_size(32)));
typedef std::uint32_t Words16 __attribute__((vector_size(16)));
typedef std::uint32_t Words32 __attribute__((vector_size(32)));

// One comparator on a vector of each of its values.
template <typename Lanes>
VD_INLINE void compareStep(Lanes* v, NetOp op) {
    if (op.low >= 0) v[op.low] = v[op.a] < v[op.b] ? v[op.a] : v[op.b];
    if (op.high >= 0) v[op.high] = v[op.a] < v[op.b] ? v[op.b] : v[op.a];
}

template <const NetProgram& P, typename Lanes, std::size_t... I>
VD_INLINE void compareSteps(Lanes* v, std::index_sequence<I...>) {
    (compareStep<Lanes>(v, P.ops[I]), ...);
}

template <const NetProgram& P, typename Lanes, std::size_t... I>
VD_INLINE void loadInputs(Lanes* v, std::uint8_t* const* rows, std::ptrdiff_t at, std::index_sequence<I...>) {
    (std::memcpy(&v[I], rows[I] + at, sizeof(Lanes)), ...);
}

template <const NetProgram& P, typename Lanes, std::size_t... I>
VD_INLINE void storeOutputs(const Lanes* v, std::uint8_t* const* rows, std::ptrdiff_t at, std::index_sequence<I...>) {
    (std::memcpy(rows[P.inputs + int(I)] + at, &v[P.outputs[I]], sizeof(Lanes)), ...);
}

template <const NetProgram& P, typename Lanes>
VD_INLINE void networkAt(std::uint8_t* const* rows, std::ptrdiff_t at) {
    Lanes v[P.values];
    loadInputs<P, Lanes>(v, rows, at, std::make_index_sequence<std::size_t(P.inputs)>());
    compareSteps<P, Lanes>(v, std::make_index_sequence<std::size_t(P.opCount)>());
    storeOutputs<P, Lanes>(v, rows, at, std::make_index_sequence<std::size_t(P.outputCount)>());
}

// Runs a program over count pixels of rows: its inputs' rows, then its outputs', each at its
// first pixel. The pixels past the last whole vector go through a vector of their own.
template <const NetProgram& P, typename Lanes>
VD_INLINE void runNetwork(std::uint8_t* const* rows, int count) {
    constexpr int step = int(sizeof(Lanes) / 4);
    int x = 0;
    for (; x + step <= count; x += step) networkAt<P, Lanes>(rows, std::ptrdiff_t(x) * 4);
    if (x == count) return;
    const std::size_t bytes = std::size_t(count - x) * 4;
    std::uint8_t tail[P.inputs + P.outputCount][sizeof(Lanes)] = {};
    std::uint8_t* tailRows[P.inputs + P.outputCount];
    for (int k = 0; k < P.inputs + P.outputCount; ++k) tailRows[k] = tail[k];
    for (int k = 0; k < P.inputs; ++k) std::memcpy(tail[k], rows[k] + std::ptrdiff_t(x) * 4, bytes);
    networkAt<P, Lanes>(tailRows, 0);
    for (int k = P.inputs; k < P.inputs + P.outputCount; ++k)
        std::memcpy(rows[k] + std::ptrdiff_t(x) * 4, tail[k], bytes);
}

// A row's medians to its pixels: where a threshold is set, a channel no further from its own
// value than it keeps its own; then no colour above its alpha.
template <typename Lanes, typename Words>
VD_INLINE void finishRow(const std::uint8_t* median, const std::uint8_t* own, int threshold, std::uint8_t* out,
                         int count) {
    constexpr std::ptrdiff_t step = sizeof(Lanes);
    const std::ptrdiff_t bytes = std::ptrdiff_t(count) * 4;
    std::ptrdiff_t i = 0;
    const Lanes limit = Lanes{} + std::uint8_t(std::max(threshold, 0));
    for (; i + step <= bytes; i += step) {
        Lanes m, o;
        std::memcpy(&m, median + i, sizeof m);
        std::memcpy(&o, own + i, sizeof o);
        if (threshold >= 0) {
            const Lanes apart = m > o ? m - o : o - m;
            m = apart > limit ? m : o;
        }
        Words alpha = Words(m) >> 24;
        alpha |= alpha << 8;
        alpha |= alpha << 16;
        const Lanes cap = Lanes(alpha);
        m = m < cap ? m : cap;
        std::memcpy(out + i, &m, sizeof m);
    }
    for (; i < bytes; i += 4) {
        std::uint8_t p[4];
        for (int k = 0; k < 4; ++k) {
            const int m = median[i + k], o = own[i + k];
            p[k] = std::uint8_t(threshold < 0 || std::abs(m - o) > threshold ? m : o);
        }
        for (int k = 0; k < 3; ++k) p[k] = std::min(p[k], p[3]);
        std::memcpy(out + i, p, sizeof p);
    }
}

// A row's pixels split into its even and its odd ones, and back, a vector's pixels at a time.
template <typename Words>
VD_INLINE void splitPixels(const std::uint8_t* in, int width, std::uint8_t* even, std::uint8_t* odd) {
    constexpr int n = int(sizeof(Words) / 4);
    int x = 0;
    for (; x + 2 * n <= width; x += 2 * n) {
        Words a, b;
        std::memcpy(&a, in + x * 4, sizeof a);
        std::memcpy(&b, in + (x + n) * 4, sizeof b);
        Words evens, odds;
        if constexpr (n == 8) {
            evens = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
            odds = __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15);
        } else {
            evens = __builtin_shufflevector(a, b, 0, 2, 4, 6);
            odds = __builtin_shufflevector(a, b, 1, 3, 5, 7);
        }
        std::memcpy(even + (x / 2) * 4, &evens, sizeof evens);
        std::memcpy(odd + (x / 2) * 4, &odds, sizeof odds);
    }
    for (; x < width; ++x) std::memcpy((x % 2 ? odd : even) + (x / 2) * 4, in + x * 4, 4);
}

template <typename Words>
VD_INLINE void joinPixels(const std::uint8_t* even, const std::uint8_t* odd, int width, std::uint8_t* out) {
    constexpr int n = int(sizeof(Words) / 4);
    int x = 0;
    for (; x + 2 * n <= width; x += 2 * n) {
        Words a, b;
        std::memcpy(&a, even + (x / 2) * 4, sizeof a);
        std::memcpy(&b, odd + (x / 2) * 4, sizeof b);
        Words low, high;
        if constexpr (n == 8) {
            low = __builtin_shufflevector(a, b, 0, 8, 1, 9, 2, 10, 3, 11);
            high = __builtin_shufflevector(a, b, 4, 12, 5, 13, 6, 14, 7, 15);
        } else {
            low = __builtin_shufflevector(a, b, 0, 4, 1, 5);
            high = __builtin_shufflevector(a, b, 2, 6, 3, 7);
        }
        std::memcpy(out + x * 4, &low, sizeof low);
        std::memcpy(out + (x + n) * 4, &high, sizeof high);
    }
    for (; x < width; ++x) std::memcpy(out + x * 4, (x % 2 ? odd : even) + (x / 2) * 4, 4);
}

// The programs of a 3 x 3 or 5 x 5 window. Each row's columns are sorted once and shared by the
// windows that hold them. A 3 x 3 window takes its median from its three sorted columns. A
// 5 x 5 one splits into two pixels' shared core, four columns (two merged pairs of columns),
// and one column of its own: only ranks 7 to 12 of the core's 20 values can be the median
// (with 5 more values it moves at most 5 places), and the median is rank 5 of those six and the
// own column's five. The core is made for every other pixel only, so the 5 x 5 rows are worked
// on split into even and odd pixels.
constexpr NetProgram kColumns3 =
    compileNetwork(4, std::array<Run, 3>{Run{0, 1}, Run{1, 1}, Run{2, 1}}, std::array<int, 3>{0, 1, 2});
constexpr NetProgram kWindow3 =
    compileNetwork(16, std::array<Run, 3>{Run{0, 3}, Run{4, 3}, Run{8, 3}}, std::array<int, 1>{4});
constexpr NetProgram kColumns5 = compileNetwork(
    8, std::array<Run, 5>{Run{0, 1}, Run{1, 1}, Run{2, 1}, Run{3, 1}, Run{4, 1}}, std::array<int, 5>{0, 1, 2, 3, 4});
constexpr NetProgram kPairs5 =
    compileNetwork(16, std::array<Run, 2>{Run{0, 5}, Run{8, 5}}, std::array<int, 10>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
constexpr NetProgram kCore5 =
    compileNetwork(32, std::array<Run, 2>{Run{0, 10}, Run{16, 10}}, std::array<int, 6>{7, 8, 9, 10, 11, 12});
constexpr NetProgram kWindow5 = compileNetwork(16, std::array<Run, 2>{Run{0, 6}, Run{8, 5}}, std::array<int, 1>{5});

// Rows of a band's buffers, each of a fixed number of pixels.
class RowBuffers {
  public:
    void resize(int rows, int pixels) {
        _pixels = pixels;
        _bytes.assign(std::size_t(rows) * std::size_t(pixels) * 4, 0);
    }
    std::uint8_t* operator[](int row) { return _bytes.data() + std::ptrdiff_t(row) * _pixels * 4; }

  private:
    int _pixels = 0;
    std::vector<std::uint8_t> _bytes;
};

// Windows of 3 x 3 and 5 x 5, edges repeated, through those programs on byte lanes over whole
// rows: every channel of a row's pixels at once, kept in bytes.
template <typename Lanes, typename Words>
class SmallMedianBand {
  public:
    SmallMedianBand(const BandSlice& slice, int radius, int threshold)
        : _slice(slice), _radius(radius), _threshold(threshold) {
        const int side = 2 * radius + 1, width = slice.width, padded = width + 2 * radius;
        if (radius == 1) {
            _sorted.resize(side, padded);
        } else {
            // Padded column u of the sorted rows at u / 2 of the even or odd ones.
            _sorted.resize(2 * side, (padded + 1) / 2);
            _split.resize(2 * side, (width + 1) / 2);
            _splitRow.assign(std::size_t(side), -1);
            _merged.resize(10, (width + 1) / 2 + 1);
            _core.resize(6, (width + 1) / 2);
            _halves.resize(2, (width + 1) / 2);
        }
        _median.resize(1, width);
    }

    VD_INLINE void run(std::uint8_t* target) {
        const int width = _slice.width;
        for (int y = _slice.start; y < _slice.end; ++y) {
            if (_radius == 1)
                threeRow(y);
            else
                fiveRow(y);
            finishRow<Lanes, Words>(_median[0], row(y), _threshold,
                                    target + std::ptrdiff_t(y - _slice.start) * width * 4, width);
        }
    }

  private:
    const std::uint8_t* row(int y) const {
        return reinterpret_cast<const std::uint8_t*>(_slice.bytes.constData()) + _slice.rowStart(y) * 4;
    }

    VD_INLINE void threeRow(int y) {
        const int width = _slice.width;
        std::uint8_t* rows[16];
        for (int i = 0; i < 3; ++i) rows[i] = const_cast<std::uint8_t*>(row(y - 1 + i));
        for (int i = 0; i < 3; ++i) rows[3 + i] = _sorted[i] + 4;
        runNetwork<kColumns3, Lanes>(rows, width);
        for (int i = 0; i < 3; ++i) {
            std::memcpy(_sorted[i], _sorted[i] + 4, 4);
            std::memcpy(_sorted[i] + std::ptrdiff_t(width + 1) * 4, _sorted[i] + std::ptrdiff_t(width) * 4, 4);
        }
        int n = 0;
        for (int dx = 0; dx < 3; ++dx)
            for (int i = 0; i < 3; ++i) rows[n++] = _sorted[i] + dx * 4;
        rows[n] = _median[0];
        runNetwork<kWindow3, Lanes>(rows, width);
    }

    // Image row y (clamped) split into its even pixels and its odd ones, kept while the
    // windows of the next rows still hold it.
    VD_INLINE int splitRow(int y) {
        const int clamped = std::clamp(y, 0, _slice.height - 1), slot = clamped % 5;
        if (_splitRow[std::size_t(slot)] != clamped) {
            const std::uint8_t* line = row(clamped);
            std::uint8_t *even = _split[2 * slot], *odd = _split[2 * slot + 1];
            splitPixels<Words>(line, _slice.width, even, odd);
            _splitRow[std::size_t(slot)] = clamped;
        }
        return slot;
    }

    // Sorted column u (padded) of the 5 x 5 rows, rank i.
    std::uint8_t* sortedAt(int rank, int u) { return _sorted[2 * rank + u % 2] + (u / 2) * 4; }

    VD_INLINE void fiveRow(int y) {
        const int width = _slice.width, evens = (width + 1) / 2, odds = width / 2;
        std::uint8_t* rows[32];
        int held[5];
        for (int i = 0; i < 5; ++i) held[i] = splitRow(y - 2 + i);
        // Image column x is padded column x + 2: even x at even u, odd at odd.
        for (int parity = 0; parity < 2; ++parity) {
            for (int i = 0; i < 5; ++i) rows[i] = _split[2 * held[i] + parity];
            for (int i = 0; i < 5; ++i) rows[5 + i] = sortedAt(i, 2 + parity);
            runNetwork<kColumns5, Lanes>(rows, parity ? odds : evens);
        }
        for (int i = 0; i < 5; ++i)
            for (const int u : {0, 1, width + 2, width + 3})
                std::memcpy(sortedAt(i, u), sortedAt(i, std::clamp(u, 2, width + 1)), 4);
        // Pair m: padded columns 2 m + 1 and 2 m + 2.
        for (int i = 0; i < 5; ++i) rows[i] = sortedAt(i, 1), rows[5 + i] = sortedAt(i, 2);
        for (int j = 0; j < 10; ++j) rows[10 + j] = _merged[j];
        runNetwork<kPairs5, Lanes>(rows, evens + 1);
        // Core m: padded columns 2 m + 1 to 2 m + 4, shared by pixels 2 m and 2 m + 1.
        for (int j = 0; j < 10; ++j) rows[j] = _merged[j], rows[10 + j] = _merged[j] + 4;
        for (int j = 0; j < 6; ++j) rows[20 + j] = _core[j];
        runNetwork<kCore5, Lanes>(rows, evens);
        // Pixel 2 m adds padded column 2 m, pixel 2 m + 1 column 2 m + 5.
        for (int parity = 0; parity < 2; ++parity) {
            for (int j = 0; j < 6; ++j) rows[j] = _core[j];
            for (int i = 0; i < 5; ++i) rows[6 + i] = sortedAt(i, parity ? 5 : 0);
            rows[11] = _halves[parity];
            runNetwork<kWindow5, Lanes>(rows, parity ? odds : evens);
        }
        joinPixels<Words>(_halves[0], _halves[1], width, _median[0]);
    }

    const BandSlice& _slice;
    int _radius, _threshold;
    RowBuffers _sorted, _split, _merged, _core, _halves, _median;
    std::vector<int> _splitRow;
};

template <typename Lanes, typename Words>
VD_INLINE void smallMedianBody(const BandSlice& slice, int radius, int threshold, std::uint8_t* rows) {
    SmallMedianBand<Lanes, Words>(slice, radius, threshold).run(rows);
}

#if VD_HAVE_AVX2_PATH
VD_AVX2 void smallMedianAvx2(const BandSlice& slice, int radius, int threshold, std::uint8_t* rows) {
    smallMedianBody<Bytes32, Words32>(slice, radius, threshold, rows);
}
#endif

void smallMedian(const BandSlice& slice, int radius, int threshold, std::uint8_t* rows) {
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) return smallMedianAvx2(slice, radius, threshold, rows);
#endif
    smallMedianBody<Bytes16, Words16>(slice, radius, threshold, rows);
}

}  // namespace

void medianRows(const BandSlice& slice, int radius, int threshold, std::uint8_t* rows) {
    if (slice.width == 0 || slice.end <= slice.start) return;
    if (radius <= 2) return smallMedian(slice, radius, threshold, rows);
    if ((2 * radius + 1) * (2 * radius + 1) <= 0xffff)
        return MedianBand<std::uint16_t>(slice, radius, threshold).run(rows);
    MedianBand<std::uint32_t>(slice, radius, threshold).run(rows);
}

Task<QImage> medianFilter(QImage image, int radius, const FilterRunContext& context, int threshold, int processors) {
    const int r = std::clamp(radius, 1, kMaxMedianRadius);
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandWriter writer = [r, threshold](const BandSlice& slice, std::uint8_t* rows) {
        medianRows(slice, r, threshold, rows);
    };
    co_return co_await runPixelateBands(std::move(image), r, context, std::move(writer), processors);
}

}  // namespace vd
