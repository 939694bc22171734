#include "engine/filters/other/min_max.h"

#include "framework/canvas/kernels/running_extreme.h"
#include "engine/filters/engine/run_in_bands.h"

#include <algorithm>
#include <cmath>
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

template <bool isMax>
inline std::uint8_t extreme(std::uint8_t a, std::uint8_t b) {
    return isMax ? std::max(a, b) : std::min(a, b);
}

// Each value of a row of width pixels the extreme of itself and the same channel of its
// neighbours, edges taken once: the segment one pixel longer on either side.
template <bool isMax>
void widenRow(const std::uint8_t* in, int width, std::uint8_t* out) {
    const std::ptrdiff_t last = std::ptrdiff_t(width - 1) * 4;
    if (width == 1) {
        std::copy(in, in + 4, out);
        return;
    }
    for (int c = 0; c < 4; ++c) {
        out[c] = extreme<isMax>(in[c], in[4 + c]);
        out[last + c] = extreme<isMax>(in[last - 4 + c], in[last + c]);
    }
    for (std::ptrdiff_t i = 4; i < last; ++i) out[i] = extreme<isMax>(extreme<isMax>(in[i - 4], in[i]), in[i + 4]);
}

template <bool isMax>
void fold(std::uint8_t* into, const std::uint8_t* from, std::ptrdiff_t count) {
    for (std::ptrdiff_t i = 0; i < count; ++i) into[i] = extreme<isMax>(into[i], from[i]);
}

// The extreme over a disc of radius r: horizontal segments of growing half-width combined
// over the rows they reach, each a pass over whole rows.
template <bool isMax>
void disc(Work& work, int r) {
    const std::uint8_t neutral = isMax ? 0 : 255;
    std::vector<std::uint8_t> accumulator(work.bytes.size(), neutral);
    std::vector<std::uint8_t> segment = work.bytes, next(work.bytes.size());
    const std::ptrdiff_t stride = work.stride();
    int passes = 0;
    for (int dy = r; dy >= 0; --dy) {
        const int k = int(std::floor(std::sqrt(double(r) * r - double(dy) * dy)));
        for (; passes < k; ++passes) {
            for (int y = 0; y < work.rows; ++y)
                widenRow<isMax>(segment.data() + y * stride, work.width, next.data() + y * stride);
            segment.swap(next);
        }
        for (int j = 0; j < work.rows; ++j)
            for (const int source : {j - dy, j + dy}) {
                if (source < 0 || source >= work.rows || (dy == 0 && source != j - dy)) continue;
                fold<isMax>(accumulator.data() + j * stride, segment.data() + source * stride, stride);
            }
    }
    work.bytes.swap(accumulator);
}

QByteArray bandRows(const Work& work, const BandSlice& slice) {
    const std::ptrdiff_t first = (slice.start - slice.sliceStart) * work.stride();
    return QByteArray(reinterpret_cast<const char*>(work.bytes.data()) + first, (slice.end - slice.start) * work.stride());
}

// A square, straight from the slice into the band's rows.
QByteArray square(const BandSlice& slice, bool isMax, int n) {
    const int width = slice.width, rows = slice.sliceRows().second - slice.sliceStart;
    const std::ptrdiff_t stride = std::ptrdiff_t(width) * 4;
    QByteArray out(std::ptrdiff_t(slice.end - slice.start) * stride, Qt::Uninitialized);
    kernels::squareExtreme(reinterpret_cast<const std::uint8_t*>(slice.bytes.constData()), stride,
                           reinterpret_cast<std::uint8_t*>(out.data()), stride, width, rows, 4, n, isMax,
                           slice.start - slice.sliceStart, slice.end - slice.sliceStart);
    return out;
}

QByteArray whole(const BandSlice& slice, bool isMax, int n, bool round) {
    if (slice.width == 0 || slice.end <= slice.start) return {};
    if (n > 0 && !round) return square(slice, isMax, n);
    Work work;
    work.width = slice.width;
    work.rows = slice.sliceRows().second - slice.sliceStart;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    work.bytes.assign(bytes, bytes + slice.bytes.size());
    if (n > 0) {
        const RoundShape shape = roundShape(n);
        if (shape.disc > 0) {
            if (isMax)
                disc<true>(work, shape.disc);
            else
                disc<false>(work, shape.disc);
        }
        if (shape.square > 0) {
            horizontal(work, shape.square, isMax);
            vertical(work, shape.square, isMax);
        }
        if (shape.diagonal > 0) {
            diagonal(work, shape.diagonal, isMax, true);
            diagonal(work, shape.diagonal, isMax, false);
        }
    }
    return bandRows(work, slice);
}

}  // namespace

RoundShape roundShape(int n) {
    if (n <= 16) return {n, 0, 0};
    const int b = int(std::lround((n - 16) * 0.96));
    const int p = int(std::lround(b / 3.414213562373095));
    return {16, b - 2 * p, p};
}

QByteArray minMaxBand(const BandSlice& slice, bool isMax, bool round, double radius) {
    const int n = int(std::floor(radius));
    QByteArray a = whole(slice, isMax, n, round);
    const double f = radius - n;
    if (f < 0.000001) return a;
    const QByteArray b = whole(slice, isMax, n + 1, round);
    for (qsizetype i = 0; i < a.size(); ++i) {
        const int from = std::uint8_t(a[i]), to = std::uint8_t(b[i]);
        if (from != to) a[i] = char(std::lround(from + (to - from) * f));
    }
    return a;
}

Task<QImage> minMax(QImage image, MinMaxOp op, bool round, const FilterRunContext& context, double radius) {
    // Beyond the image's longer side a larger radius changes nothing; the cap keeps the reach a
    // whole number that fits.
    const double reach = std::max(image.width(), image.height()) + 1.0;
    radius = std::isfinite(radius) ? std::clamp(radius, 0.0, reach) : 0.0;
    const int n = int(std::floor(radius));
    const bool isMax = op == MinMaxOp::max;
    // Built before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandKernel kernel = [isMax, round, radius](const BandSlice& slice) { return minMaxBand(slice, isMax, round, radius); };
    co_return co_await runPixelateBands(std::move(image), n + 1, context, std::move(kernel));
}

}  // namespace vd
