#include "engine/filters/blur/median_filter.h"

#include "engine/filters/engine/band_slice.h"
#include "engine/filters/engine/clamped_window.h"
#include "engine/filters/engine/run_in_bands.h"
#include "framework/canvas/kernels/cpu_dispatch.h"

#include <algorithm>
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

    void run(std::uint8_t* target) {
        const int stripe = std::max(kMinStripeColumns, kStripeHistogramColumns - 2 * _radius);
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

// A comparator network's work on rows of bytes: each op writes the lower and or the higher of
// two operands, byte by byte. Operands are numbered inputs first, then outputs, then temps
// (a strip's own scratch rows, reused once their value is spent); an unkept result is -1.
struct LaneOp {
    std::int16_t a, b, low, high;
};

struct LaneProgram {
    std::vector<LaneOp> ops;
    int inputs = 0, outputs = 0, temps = 0;
};

// Sorted runs of the inputs at their places among n (a power of two; the other places hold the
// largest value, so they sort last), inputs numbered run by run from the lowest; wanted: the
// places whose values become outputs 0, 1, ... The network is Batcher's less what the runs
// make idle: a comparator that swaps no 0-1 input with sorted runs swaps no real one either
// (thresholds keep the runs sorted), one against a pad renames a value, and one whose results
// reach no wanted place is dropped.
LaneProgram compileNetwork(int n, const std::vector<std::pair<int, int>>& runs, const std::vector<int>& wanted) {
    const std::vector<std::pair<int, int>> network = sortingNetwork(n);
    std::uint64_t pads = n == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << n) - 1;
    for (const auto& [start, length] : runs) pads &= ~(((std::uint64_t(1) << length) - 1) << start);
    std::vector<char> swaps(network.size(), 0);
    std::vector<int> zeros(runs.size(), 0);
    for (;;) {
        std::uint64_t ones = pads;
        for (std::size_t k = 0; k < runs.size(); ++k)
            ones |= ((std::uint64_t(1) << (runs[k].second - zeros[k])) - 1) << (runs[k].first + zeros[k]);
        for (std::size_t c = 0; c < network.size(); ++c) {
            const auto [a, b] = network[c];
            if ((ones >> a & 1) && !(ones >> b & 1)) {
                swaps[c] = 1;
                ones ^= (std::uint64_t(1) << a) | (std::uint64_t(1) << b);
            }
        }
        std::size_t k = 0;
        while (k < runs.size() && ++zeros[k] > runs[k].second) zeros[k++] = 0;
        if (k == runs.size()) break;
    }
    // Values in single assignment: inputs first, then each comparator's low and high.
    std::vector<int> at(std::size_t(n), -1);
    int values = 0;
    for (const auto& [start, length] : runs)
        for (int i = 0; i < length; ++i) at[std::size_t(start + i)] = values++;
    const int inputs = values;
    struct Compare {
        int a, b, low, high;
    };
    std::vector<Compare> compares;
    for (std::size_t c = 0; c < network.size(); ++c) {
        if (!swaps[c]) continue;
        int& a = at[std::size_t(network[c].first)];
        int& b = at[std::size_t(network[c].second)];
        if (b < 0) continue;
        if (a < 0) {
            std::swap(a, b);
            continue;
        }
        compares.push_back({a, b, values, values + 1});
        a = values++;
        b = values++;
    }
    std::vector<int> output(std::size_t(values), -1);
    for (std::size_t k = 0; k < wanted.size(); ++k) output[std::size_t(at[std::size_t(wanted[k])])] = int(k);
    std::vector<char> needed(std::size_t(values), 0);
    for (const int place : wanted) needed[std::size_t(at[std::size_t(place)])] = 1;
    std::vector<Compare> kept;
    for (auto it = compares.rbegin(); it != compares.rend(); ++it) {
        if (!needed[std::size_t(it->low)]) it->low = -1;
        if (!needed[std::size_t(it->high)]) it->high = -1;
        if (it->low < 0 && it->high < 0) continue;
        needed[std::size_t(it->a)] = needed[std::size_t(it->b)] = 1;
        kept.push_back(*it);
    }
    std::reverse(kept.begin(), kept.end());
    // Operands: temps reused from the op that reads their value last.
    LaneProgram program;
    program.inputs = inputs;
    program.outputs = int(wanted.size());
    std::vector<int> lastUse(std::size_t(values), -1), operand(std::size_t(values), -1);
    for (std::size_t i = 0; i < kept.size(); ++i) lastUse[std::size_t(kept[i].a)] = lastUse[std::size_t(kept[i].b)] = int(i);
    for (int v = 0; v < inputs; ++v) operand[std::size_t(v)] = v;
    std::vector<int> free;
    const auto place = [&](int value) {
        if (value < 0) return -1;
        if (output[std::size_t(value)] >= 0) return operand[std::size_t(value)] = inputs + output[std::size_t(value)];
        int slot = program.temps;
        if (free.empty())
            ++program.temps;
        else
            slot = free.back(), free.pop_back();
        return operand[std::size_t(value)] = inputs + program.outputs + slot;
    };
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Compare& c = kept[i];
        const int a = operand[std::size_t(c.a)], b = operand[std::size_t(c.b)];
        for (const int spent : {c.a, c.b})
            if (lastUse[std::size_t(spent)] == int(i) && operand[std::size_t(spent)] >= inputs + program.outputs &&
                std::find(free.begin(), free.end(), operand[std::size_t(spent)] - inputs - program.outputs) == free.end())
                free.push_back(operand[std::size_t(spent)] - inputs - program.outputs);
        const int low = place(c.low), high = place(c.high);
        program.ops.push_back({std::int16_t(a), std::int16_t(b), std::int16_t(low), std::int16_t(high)});
    }
    // A wanted value no comparator made is copied through.
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        const int value = at[std::size_t(wanted[k])];
        if (value < inputs)
            program.ops.push_back({std::int16_t(value), std::int16_t(value), std::int16_t(inputs + int(k)), -1});
    }
    return program;
}

// Byte lanes: 16 bytes a step on SSE registers, 32 on AVX ones in the AVX2 entry point. Vectors
// pass by reference: the portable build hands no AVX value across a call.
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
typedef std::uint8_t Bytes32 __attribute__((vector_size(32)));
typedef std::uint32_t Words16 __attribute__((vector_size(16)));
typedef std::uint32_t Words32 __attribute__((vector_size(32)));

template <typename Lanes>
VD_INLINE void lowHigh(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* low, std::uint8_t* high,
                       std::ptrdiff_t bytes) {
    constexpr std::ptrdiff_t step = sizeof(Lanes);
    std::ptrdiff_t i = 0;
    for (; i + step <= bytes; i += step) {
        Lanes x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        const Lanes smaller = x < y ? x : y, larger = x < y ? y : x;
        if (low) std::memcpy(low + i, &smaller, sizeof smaller);
        if (high) std::memcpy(high + i, &larger, sizeof larger);
    }
    for (; i < bytes; ++i) {
        const std::uint8_t x = a[i], y = b[i];
        if (low) low[i] = std::min(x, y);
        if (high) high[i] = std::max(x, y);
    }
}

// Runs the program over count pixels: operand k's row at rows[k] (inputs and outputs, each
// already at its first pixel), temps a strip's own; in strips that keep the temps in the cache.
template <typename Lanes>
VD_INLINE void runProgram(const LaneProgram& program, std::uint8_t* const* rows, int count, std::uint8_t* temps) {
    constexpr int kStrip = 64;
    std::uint8_t* at[256];
    const int named = program.inputs + program.outputs;
    for (int t = 0; t < program.temps; ++t) at[named + t] = temps + std::ptrdiff_t(t) * kStrip * 4;
    for (int x = 0; x < count; x += kStrip) {
        for (int k = 0; k < named; ++k) at[k] = rows[k] + std::ptrdiff_t(x) * 4;
        const std::ptrdiff_t bytes = std::ptrdiff_t(std::min(kStrip, count - x)) * 4;
        for (const LaneOp& op : program.ops) {
            std::uint8_t* low = op.low < 0 ? nullptr : at[op.low];
            std::uint8_t* high = op.high < 0 ? nullptr : at[op.high];
            if (!high)
                lowHigh<Lanes>(at[op.a], at[op.b], low, nullptr, bytes);
            else if (!low)
                lowHigh<Lanes>(at[op.a], at[op.b], nullptr, high, bytes);
            else
                lowHigh<Lanes>(at[op.a], at[op.b], low, high, bytes);
        }
    }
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
struct SmallMedianPrograms {
    LaneProgram columns, pairs, core, window;

    explicit SmallMedianPrograms(int radius) {
        const int side = 2 * radius + 1;
        columns = compileNetwork(side <= 4 ? 4 : 8, singles(side), places(0, side));
        if (radius == 1) {
            window = compileNetwork(16, {{0, 3}, {4, 3}, {8, 3}}, {4});
            return;
        }
        pairs = compileNetwork(16, {{0, 5}, {8, 5}}, places(0, 10));
        core = compileNetwork(32, {{0, 10}, {16, 10}}, places(7, 6));
        window = compileNetwork(16, {{0, 6}, {8, 5}}, {5});
    }

    static std::vector<std::pair<int, int>> singles(int count) {
        std::vector<std::pair<int, int>> runs;
        for (int i = 0; i < count; ++i) runs.emplace_back(i, 1);
        return runs;
    }
    static std::vector<int> places(int first, int count) {
        std::vector<int> all;
        for (int i = 0; i < count; ++i) all.push_back(first + i);
        return all;
    }

    static const SmallMedianPrograms& of(int radius) {
        static const SmallMedianPrograms three(1), five(2);
        return radius == 1 ? three : five;
    }
};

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
        : _slice(slice), _radius(radius), _threshold(threshold), _programs(SmallMedianPrograms::of(radius)) {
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
        const int temps = std::max({_programs.columns.temps, _programs.pairs.temps, _programs.core.temps,
                                    _programs.window.temps});
        _temps.resize(std::size_t(std::max(temps, 1)) * 64 * 4);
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
        runProgram<Lanes>(_programs.columns, rows, width, _temps.data());
        for (int i = 0; i < 3; ++i) {
            std::memcpy(_sorted[i], _sorted[i] + 4, 4);
            std::memcpy(_sorted[i] + std::ptrdiff_t(width + 1) * 4, _sorted[i] + std::ptrdiff_t(width) * 4, 4);
        }
        int n = 0;
        for (int dx = 0; dx < 3; ++dx)
            for (int i = 0; i < 3; ++i) rows[n++] = _sorted[i] + dx * 4;
        rows[n] = _median[0];
        runProgram<Lanes>(_programs.window, rows, width, _temps.data());
    }

    // Image row y (clamped) split into its even pixels and its odd ones, kept while the
    // windows of the next rows still hold it.
    int splitRow(int y) {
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
            runProgram<Lanes>(_programs.columns, rows, parity ? odds : evens, _temps.data());
        }
        for (int i = 0; i < 5; ++i)
            for (const int u : {0, 1, width + 2, width + 3}) std::memcpy(sortedAt(i, u), sortedAt(i, std::clamp(u, 2, width + 1)), 4);
        // Pair m: padded columns 2 m + 1 and 2 m + 2.
        for (int i = 0; i < 5; ++i) rows[i] = sortedAt(i, 1), rows[5 + i] = sortedAt(i, 2);
        for (int j = 0; j < 10; ++j) rows[10 + j] = _merged[j];
        runProgram<Lanes>(_programs.pairs, rows, evens + 1, _temps.data());
        // Core m: padded columns 2 m + 1 to 2 m + 4, shared by pixels 2 m and 2 m + 1.
        for (int j = 0; j < 10; ++j) rows[j] = _merged[j], rows[10 + j] = _merged[j] + 4;
        for (int j = 0; j < 6; ++j) rows[20 + j] = _core[j];
        runProgram<Lanes>(_programs.core, rows, evens, _temps.data());
        // Pixel 2 m adds padded column 2 m, pixel 2 m + 1 column 2 m + 5.
        for (int parity = 0; parity < 2; ++parity) {
            for (int j = 0; j < 6; ++j) rows[j] = _core[j];
            for (int i = 0; i < 5; ++i) rows[6 + i] = sortedAt(i, parity ? 5 : 0);
            rows[11] = _halves[parity];
            runProgram<Lanes>(_programs.window, rows, parity ? odds : evens, _temps.data());
        }
        joinPixels<Words>(_halves[0], _halves[1], width, _median[0]);
    }

    const BandSlice& _slice;
    int _radius, _threshold;
    const SmallMedianPrograms& _programs;
    RowBuffers _sorted, _split, _merged, _core, _halves, _median;
    std::vector<int> _splitRow;
    std::vector<std::uint8_t> _temps;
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
