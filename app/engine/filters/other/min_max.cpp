#include "engine/filters/other/min_max.h"

#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/kernels/running_extreme.h"
#include "engine/filters/engine/run_in_bands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vd {

namespace {

using kernels::RunningExtreme;

// The held rows of a slice, worked on in place by the passes.
struct Work {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int rows = 0;
    std::ptrdiff_t stride() const { return std::ptrdiff_t(width) * 4; }
};

void horizontal(Work& work, int reach, bool isMax) {
    kernels::runningExtremePass(work.bytes.data(), work.width, work.rows, work.stride(), 4, reach, isMax, true);
}

void vertical(Work& work, int reach, bool isMax) {
    kernels::runningExtremePass(work.bytes.data(), work.width, work.rows, work.stride(), 4, reach, isMax, false);
}

// Every diagonal stepping one row down (or up) and one pixel right, gathered into a line.
void diagonal(Work& work, int reach, bool isMax, bool downRight) {
    const std::size_t longest = std::size_t(std::min(work.width, work.rows));
    RunningExtreme line(reach, 1);
    std::vector<std::uint8_t> values(longest);
    const auto runFrom = [&](int x0, int y0) {
        const int step = downRight ? 1 : -1;
        int count = 0;
        for (int x = x0, y = y0; x < work.width && y >= 0 && y < work.rows; ++x, y += step) ++count;
        for (int c = 0; c < 4; ++c) {
            for (int i = 0; i < count; ++i) values[i] = work.bytes[(y0 + step * i) * work.stride() + (x0 + i) * 4 + c];
            line.apply(values.data(), 1, std::size_t(count), isMax);
            for (int i = 0; i < count; ++i) work.bytes[(y0 + step * i) * work.stride() + (x0 + i) * 4 + c] = values[i];
        }
    };
    const int edgeRow = downRight ? 0 : work.rows - 1;
    for (int x = 0; x < work.width; ++x) runFrom(x, edgeRow);
    if (downRight)
        for (int y = 1; y < work.rows; ++y) runFrom(0, y);
    else
        for (int y = work.rows - 2; y >= 0; --y) runFrom(0, y);
}

// Byte lanes: 16 bytes (four pixels' channels) a step on SSE registers, 32 on AVX ones in the
// AVX2 entry point.
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
typedef std::uint8_t Bytes32 __attribute__((vector_size(32)));

template <bool isMax>
VD_INLINE std::uint8_t extreme(std::uint8_t a, std::uint8_t b) {
    return isMax ? std::max(a, b) : std::min(a, b);
}

// Vectors by reference: the portable build passes no AVX value across a call.
template <bool isMax, typename Lanes>
VD_INLINE void foldInto(Lanes& v, const std::uint8_t* p) {
    Lanes w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (isMax)
        v = v > w ? v : w;
    else
        v = v < w ? v : w;
}

// out[i] the extreme of the bytes at i in every one of count sources, for bytes bytes: four
// vectors at a time, so that four chains of extremes run side by side.
template <bool isMax, typename Lanes>
VD_INLINE void extremeOf(const std::uint8_t* const* sources, int count, std::uint8_t* out, std::ptrdiff_t bytes) {
    constexpr std::ptrdiff_t step = sizeof(Lanes);
    std::ptrdiff_t i = 0;
    for (; i + 4 * step <= bytes; i += 4 * step) {
        // Four named vectors, not an array: the compiler keeps them in registers.
        Lanes v0, v1, v2, v3;
        const std::uint8_t* first = sources[0] + i;
        std::memcpy(&v0, first, sizeof v0);
        std::memcpy(&v1, first + step, sizeof v1);
        std::memcpy(&v2, first + 2 * step, sizeof v2);
        std::memcpy(&v3, first + 3 * step, sizeof v3);
        for (int k = 1; k < count; ++k) {
            const std::uint8_t* p = sources[k] + i;
            foldInto<isMax, Lanes>(v0, p);
            foldInto<isMax, Lanes>(v1, p + step);
            foldInto<isMax, Lanes>(v2, p + 2 * step);
            foldInto<isMax, Lanes>(v3, p + 3 * step);
        }
        std::memcpy(out + i, &v0, sizeof v0);
        std::memcpy(out + i + step, &v1, sizeof v1);
        std::memcpy(out + i + 2 * step, &v2, sizeof v2);
        std::memcpy(out + i + 3 * step, &v3, sizeof v3);
    }
    for (; i + step <= bytes; i += step) {
        Lanes v;
        std::memcpy(&v, sources[0] + i, sizeof v);
        for (int k = 1; k < count; ++k) foldInto<isMax, Lanes>(v, sources[k] + i);
        std::memcpy(out + i, &v, sizeof v);
    }
    for (; i < bytes; ++i) {
        std::uint8_t v = sources[0][i];
        for (int k = 1; k < count; ++k) v = extreme<isMax>(v, sources[k][i]);
        out[i] = v;
    }
}

// How the disc of radius r is made: the half-width of its row dy rows from the centre, and the
// horizontal extremes of those half-widths, each level k (the extreme over 2 k + 1 pixels) from
// a narrower one a as the extreme of a's values d = k - a pixels to either side (d <= a, so
// the two windows meet), level 1 from three pixels of level 0 (the row itself).
struct DiscPlan {
    struct Step {
        int to, from, d;
    };
    static constexpr int kMaxRadius = 16;  // the largest disc a round shape holds
    int r = 0;
    int pad = 0;  // pixels held beyond a span's ends, the farthest any step reads
    std::vector<int> halfWidth;
    std::vector<Step> steps;
    std::vector<int> slot;  // a level's place among the levels the rows keep, -1 for a step's helper
    int kept = 0;

    explicit DiscPlan(int radius) : r(radius), halfWidth(std::size_t(radius) + 1), slot(std::size_t(radius) + 1, -1) {
        std::vector<char> made(std::size_t(r) + 1, 0);
        made[0] = 1;
        for (int dy = 0; dy <= r; ++dy) {
            const int k = int(std::floor(std::sqrt(double(r) * r - double(dy) * dy)));
            halfWidth[std::size_t(dy)] = k;
            if (slot[std::size_t(k)] < 0) slot[std::size_t(k)] = kept++;
        }
        for (int k = 1; k <= r; ++k)
            if (slot[std::size_t(k)] >= 0) make(k, made);
        pad = 1;
        for (const Step& step : steps) pad = std::max(pad, step.d);
    }

    void make(int k, std::vector<char>& made) {
        if (made[std::size_t(k)]) return;
        if (k == 1) {
            steps.push_back({1, 0, 1});
        } else {
            int a = widestBelow(k, made);
            if (a < k - a) {
                make((k + 1) / 2, made);
                a = widestBelow(k, made);
            }
            steps.push_back({k, a, k - a});
        }
        made[std::size_t(k)] = 1;
    }

    static int widestBelow(int k, const std::vector<char>& made) {
        int a = k - 1;
        while (a > 0 && !made[std::size_t(a)]) --a;
        return a;
    }
};

// The disc's rows for a column tile at a time: each source row's levels are made once into a
// ring of the 2 r + 1 latest rows, and each output row is the extreme of its rows' levels, all
// in whole-row byte lanes. The tile is as wide as keeps the ring within the core's cache.
// Inlined whole into each entry point, so that the AVX2 one runs on AVX registers throughout.
template <bool isMax, typename Lanes>
class DiscRows {
  public:
    DiscRows(const DiscPlan& plan, const std::uint8_t* in, std::ptrdiff_t inStride, int width, int rows)
        : _plan(plan), _in(in), _inStride(inStride), _width(width), _rows(rows) {
        const int r = plan.r, ringRows = 2 * r + 1;
        constexpr std::ptrdiff_t kRingBytes = 256 * 1024;
        const std::ptrdiff_t perPixel = std::ptrdiff_t(ringRows) * plan.kept * 4;
        _tile = int(std::clamp<std::ptrdiff_t>(kRingBytes / perPixel - 2 * (r + plan.pad), 64, 4096));
        _bufferBytes = std::ptrdiff_t(std::min(_tile, width) + 2 * r + 2 * plan.pad) * 4;
        _ring.resize(std::size_t(ringRows * plan.kept * _bufferBytes));
        _helpers.resize(std::size_t((r + 1) * _bufferBytes));
    }

    // Output rows [first, last) of the source's rows into out, rows outStride apart.
    VD_INLINE void run(int first, int last, std::uint8_t* out, std::ptrdiff_t outStride) {
        const int r = _plan.r;
        for (int x0 = 0; x0 < _width; x0 += _tile) {
            _x0 = x0;
            _x1 = std::min(_width, x0 + _tile);
            _s0 = std::max(0, x0 - r);
            _s1 = std::min(_width, _x1 + r);
            const int from = std::max(0, first - r), to = std::min(_rows, last + r);
            for (int j = from; j < to; ++j) {
                makeLevels(j);
                if (j - r >= first) writeRow(j - r, out + std::ptrdiff_t(j - r - first) * outStride);
            }
            for (int y = std::max(first, to - r); y < last; ++y)
                writeRow(y, out + std::ptrdiff_t(y - first) * outStride);
        }
    }

  private:
    VD_INLINE std::uint8_t* kept(int j, int k) {
        const int ringRows = 2 * _plan.r + 1;
        return _ring.data() + (std::ptrdiff_t(j % ringRows) * _plan.kept + _plan.slot[std::size_t(k)]) * _bufferBytes;
    }
    VD_INLINE std::uint8_t* level(int j, int k) {
        return _plan.slot[std::size_t(k)] >= 0 ? kept(j, k) : _helpers.data() + std::ptrdiff_t(k) * _bufferBytes;
    }

    // The span's pixels start pad pixels into a level's buffer; the pads repeat its end pixels,
    // so that a step reads a window cut to the span (to the image, where the span reaches it).
    VD_INLINE void padEnds(std::uint8_t* buffer) const {
        const int pad = _plan.pad, span = _s1 - _s0;
        for (int p = 0; p < pad; ++p) {
            std::memcpy(buffer + p * 4, buffer + pad * 4, 4);
            std::memcpy(buffer + std::ptrdiff_t(pad + span + p) * 4, buffer + std::ptrdiff_t(pad + span - 1) * 4, 4);
        }
    }

    VD_INLINE void makeLevels(int j) {
        const int pad = _plan.pad, span = _s1 - _s0;
        const std::ptrdiff_t bytes = std::ptrdiff_t(span) * 4;
        std::uint8_t* row = level(j, 0);
        std::memcpy(row + pad * 4, _in + j * _inStride + std::ptrdiff_t(_s0) * 4, std::size_t(bytes));
        padEnds(row);
        for (const DiscPlan::Step& step : _plan.steps) {
            const std::uint8_t* from = level(j, step.from) + pad * 4;
            std::uint8_t* to = level(j, step.to);
            if (step.from == 0) {
                const std::uint8_t* sources[] = {from - 4, from, from + 4};
                extremeOf<isMax, Lanes>(sources, 3, to + pad * 4, bytes);
            } else {
                const std::uint8_t* sources[] = {from - 4 * step.d, from + 4 * step.d};
                extremeOf<isMax, Lanes>(sources, 2, to + pad * 4, bytes);
            }
            padEnds(to);
        }
    }

    VD_INLINE void writeRow(int y, std::uint8_t* out) {
        const int r = _plan.r;
        const std::ptrdiff_t offset = std::ptrdiff_t(_plan.pad + _x0 - _s0) * 4;
        const std::uint8_t* sources[2 * DiscPlan::kMaxRadius + 1];
        int count = 0;
        for (int dy = -r; dy <= r; ++dy) {
            const int j = y + dy;
            if (j < 0 || j >= _rows) continue;
            sources[count++] = kept(j, _plan.halfWidth[std::size_t(std::abs(dy))]) + offset;
        }
        extremeOf<isMax, Lanes>(sources, count, out + std::ptrdiff_t(_x0) * 4, std::ptrdiff_t(_x1 - _x0) * 4);
    }

    const DiscPlan& _plan;
    const std::uint8_t* _in;
    std::ptrdiff_t _inStride;
    int _width, _rows;
    int _tile = 0;
    std::ptrdiff_t _bufferBytes = 0;
    std::vector<std::uint8_t> _ring, _helpers;
    int _x0 = 0, _x1 = 0, _s0 = 0, _s1 = 0;
};

template <bool isMax, typename Lanes>
VD_INLINE void discBody(const DiscPlan& plan, const std::uint8_t* in, std::ptrdiff_t stride, int width, int rows,
                        int first, int last, std::uint8_t* out) {
    DiscRows<isMax, Lanes>(plan, in, stride, width, rows).run(first, last, out, stride);
}

#if VD_HAVE_AVX2_PATH
template <bool isMax>
VD_AVX2 void discAvx2(const DiscPlan& plan, const std::uint8_t* in, std::ptrdiff_t stride, int width, int rows,
                      int first, int last, std::uint8_t* out) {
    discBody<isMax, Bytes32>(plan, in, stride, width, rows, first, last, out);
}
#endif

template <bool isMax>
void discPortable(const DiscPlan& plan, const std::uint8_t* in, std::ptrdiff_t stride, int width, int rows, int first,
                  int last, std::uint8_t* out) {
    discBody<isMax, Bytes16>(plan, in, stride, width, rows, first, last, out);
}

// Rows [first, last) of the extreme over a disc of radius r of rows packed RGBA rows of width
// pixels, cut to those rows, into out (the same layout, its first row row first).
void disc(const std::uint8_t* in, int width, int rows, int r, bool isMax, int first, int last, std::uint8_t* out) {
    const DiscPlan plan(r);
    const std::ptrdiff_t stride = std::ptrdiff_t(width) * 4;
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) {
        (isMax ? discAvx2<true> : discAvx2<false>)(plan, in, stride, width, rows, first, last, out);
        return;
    }
#endif
    (isMax ? discPortable<true> : discPortable<false>)(plan, in, stride, width, rows, first, last, out);
}

// The rows the band produces of an integer radius n into rows.
void whole(const BandSlice& slice, bool isMax, int n, bool round, std::uint8_t* rows) {
    const int width = slice.width, held = slice.sliceRows().second - slice.sliceStart;
    const int first = slice.start - slice.sliceStart, last = slice.end - slice.sliceStart;
    const std::ptrdiff_t stride = std::ptrdiff_t(width) * 4;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    if (n == 0) {
        std::memcpy(rows, bytes + first * stride, std::size_t((last - first) * stride));
        return;
    }
    if (!round) {
        kernels::squareExtreme(bytes, stride, rows, stride, width, held, 4, n, isMax, first, last);
        return;
    }
    const RoundShape shape = roundShape(n);
    if (shape.square == 0 && shape.diagonal == 0) {
        disc(bytes, width, held, shape.disc, isMax, first, last, rows);
        return;
    }
    // The octagon's passes read the disc's rows in the halo too.
    Work work;
    work.width = width;
    work.rows = held;
    work.bytes.resize(slice.bytes.size());
    disc(bytes, width, held, shape.disc, isMax, 0, held, work.bytes.data());
    if (shape.square > 0) {
        horizontal(work, shape.square, isMax);
        vertical(work, shape.square, isMax);
    }
    if (shape.diagonal > 0) {
        diagonal(work, shape.diagonal, isMax, true);
        diagonal(work, shape.diagonal, isMax, false);
    }
    std::memcpy(rows, work.bytes.data() + first * stride, std::size_t((last - first) * stride));
}

}  // namespace

RoundShape roundShape(int n) {
    if (n <= 16) return {n, 0, 0};
    const int b = int(std::lround((n - 16) * 0.96));
    const int p = int(std::lround(b / 3.414213562373095));
    return {16, b - 2 * p, p};
}

void minMaxBand(const BandSlice& slice, bool isMax, bool round, double radius, std::uint8_t* rows) {
    if (slice.width == 0 || slice.end <= slice.start) return;
    const int n = int(std::floor(radius));
    whole(slice, isMax, n, round, rows);
    const double f = radius - n;
    if (f < 0.000001) return;
    std::vector<std::uint8_t> wider(std::size_t(slice.end - slice.start) * std::size_t(slice.width) * 4);
    whole(slice, isMax, n + 1, round, wider.data());
    for (std::size_t i = 0; i < wider.size(); ++i) {
        const int from = rows[i], to = wider[i];
        if (from != to) rows[i] = std::uint8_t(std::lround(from + (to - from) * f));
    }
}

Task<QImage> minMax(QImage image, MinMaxOp op, bool round, const FilterRunContext& context, double radius) {
    // Beyond the image's longer side a larger radius changes nothing; the cap keeps the reach a
    // whole number that fits.
    const double reach = std::max(image.width(), image.height()) + 1.0;
    radius = std::isfinite(radius) ? std::clamp(radius, 0.0, reach) : 0.0;
    const int n = int(std::floor(radius));
    const bool isMax = op == MinMaxOp::max;
    // Built before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandWriter writer = [isMax, round, radius](const BandSlice& slice, std::uint8_t* rows) {
        minMaxBand(slice, isMax, round, radius, rows);
    };
    co_return co_await runPixelateBands(std::move(image), n + 1, context, std::move(writer));
}

}  // namespace vd
