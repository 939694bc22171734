#include "engine/filters/blur/binomial_blur.h"

#include "engine/filters/engine/filter_engine_support.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"
#include "framework/canvas/kernels/pixel_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace vd {

namespace {

constexpr float kUnit = 1.0f / 255.0f;

// The rows a pass reads: image rows first .. first + count - 1, packed RGBA; reads clamp to the
// image, as a sampler's do.
struct Rows {
    std::uint8_t* bytes;
    int first;
    int width;
    int height;

    std::uint8_t* row(int y) const {
        return bytes + qsizetype(std::clamp(y, 0, height - 1) - first) * width * 4;
    }
    const std::uint8_t* texel(int x, int y) const { return row(y) + qsizetype(std::clamp(x, 0, width - 1)) * 4; }
};

// A linear sampler's read at normalised (u, v), in its own arithmetic.
std::array<float, 4> sampleLinear(const Rows& rows, float u, float v) {
    const float fx = u * float(rows.width) - 0.5f;
    const float fy = v * float(rows.height) - 0.5f;
    if (!std::isfinite(fx) || !std::isfinite(fy)) return {0, 0, 0, 0};
    const float tx = fx - std::floor(fx), ty = fy - std::floor(fy);
    const int x0 = kernels::floorToIndex(fx), y0 = kernels::floorToIndex(fy);
    const std::uint8_t *a = rows.texel(x0, y0), *b = rows.texel(x0 + 1, y0);
    const std::uint8_t *c = rows.texel(x0, y0 + 1), *d = rows.texel(x0 + 1, y0 + 1);
    std::array<float, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const float top = a[i] * kUnit + (b[i] * kUnit - a[i] * kUnit) * tx;
        const float bottom = c[i] * kUnit + (d[i] * kUnit - c[i] * kUnit) * tx;
        out[i] = top + (bottom - top) * ty;
    }
    return out;
}

// Where a pass places pixel i's tap at offset along an axis of size pixels, before the sampler
// takes half a pixel off: the program's pixel centre, moved, normalised and scaled back.
float tapPlace(int i, float offset, int size) {
    const float centre = float(i + 0.5);
    return (centre + offset) / float(size) * float(size) - 0.5f;
}

// Whether the axis's pass reads pixel i's taps exactly halfway between i - 1 and i and between i
// and i + 1, and whether the cross axis reads row (or column) i alone.
bool alongIsExact(int i, int size) {
    const float before = tapPlace(i, -0.5f, size), after = tapPlace(i, 0.5f, size);
    return before == float(i) - 0.5f && after == float(i) + 0.5f;
}

bool acrossIsExact(int i, int size) {
    return tapPlace(i, 0.0f * -0.5f, size) == float(i);
}

// The program's mean of its two taps around b, each halfway to a neighbour, in its order.
inline float twoTapMean(float a, float b, float c) {
    const float first = a + (b - a) * 0.5f;
    const float second = b + (c - b) * 0.5f;
    return (0.0f + first + second) * 0.5f;
}

// The row shader's store of a premultiplied value.
inline std::uint8_t stored(float unit) {
    return kernels::toByte(std::clamp(unit, 0.0f, 1.0f));
}

// Pixel (x, y) as the program draws it through the sampler, for taps along (dx, dy).
void programPixel(const Rows& rows, int x, int y, float dx, float dy, std::uint8_t* out) {
    const float xs = float(x + 0.5), ys = float(y + 0.5);
    const float width = float(rows.width), height = float(rows.height);
    std::array<float, 4> sum{0, 0, 0, 0};
    for (const float t : {-0.5f, 0.5f}) {
        const std::array<float, 4> tap = sampleLinear(rows, (xs + t * dx) / width, (ys + t * dy) / height);
        for (int c = 0; c < 4; ++c) sum[c] += tap[c];
    }
    out[3] = stored(sum[3] * 0.5f);
    for (int c = 0; c < 3; ++c) out[c] = std::min(stored(sum[c] * 0.5f), out[3]);
}

void meanRow(const std::uint8_t* before, const std::uint8_t* at, const std::uint8_t* after, qsizetype count,
             std::uint8_t* out) {
    for (qsizetype i = 0; i < count; ++i)
        out[i] = stored(twoTapMean(before[i] * kUnit, at[i] * kUnit, after[i] * kUnit));
}

// A premultiplied colour never above its alpha, as the row shader stores it.
void capByAlpha(std::uint8_t* row, int width) {
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c) row[4 * x + c] = std::min(row[4 * x + c], row[4 * x + 3]);
}

// The exactness of every place along both axes, found once a band.
struct Exactness {
    std::vector<int> columnsOff;  // columns whose row-pass taps fall off the half pixel
    std::vector<char> rowExact;   // per row: its row pass reads that row alone
    std::vector<char> rowAlong;   // per row: its column-pass taps fall on the half pixels
    std::vector<int> columnsAcrossOff;  // columns whose column pass reads a neighbour column too
};

Exactness exactnessOf(int width, int height) {
    Exactness e;
    for (int x = 0; x < width; ++x) {
        if (!alongIsExact(x, width)) e.columnsOff.push_back(x);
        if (!acrossIsExact(x, width)) e.columnsAcrossOff.push_back(x);
    }
    e.rowExact.resize(height);
    e.rowAlong.resize(height);
    for (int y = 0; y < height; ++y) {
        e.rowExact[y] = acrossIsExact(y, height);
        e.rowAlong[y] = alongIsExact(y, height);
    }
    return e;
}

// The row pass over row y of in into out.
void rowPass(const Rows& in, const Exactness& e, int y, std::uint8_t* out) {
    const int width = in.width;
    if (!e.rowExact[y]) {
        for (int x = 0; x < width; ++x) programPixel(in, x, y, 1, 0, out + 4 * x);
        return;
    }
    const std::uint8_t* row = in.row(y);
    const qsizetype last = qsizetype(width - 1) * 4;
    if (width > 1) meanRow(row, row + 4, row + 8, last - 4, out + 4);
    for (const int x : {0, width - 1}) programPixel(in, x, y, 1, 0, out + 4 * x);
    capByAlpha(out, width);
    for (const int x : e.columnsOff) programPixel(in, x, y, 1, 0, out + 4 * x);
}

// The column pass over row y of in into out.
void columnPass(const Rows& in, const Exactness& e, int y, std::uint8_t* out) {
    const int width = in.width;
    if (!e.rowAlong[y]) {
        for (int x = 0; x < width; ++x) programPixel(in, x, y, 0, 1, out + 4 * x);
        return;
    }
    meanRow(in.row(y - 1), in.row(y), in.row(y + 1), qsizetype(width) * 4, out);
    capByAlpha(out, width);
    for (const int x : e.columnsAcrossOff) programPixel(in, x, y, 0, 1, out + 4 * x);
}

}  // namespace

void binomialBlurRows(const BandSlice& slice, int passes, std::uint8_t* rows) {
    const int width = slice.width, height = slice.height;
    const qsizetype rowBytes = qsizetype(width) * 4;
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    // Rows first .. last - 1 of the image in work; each pass over a band edge that is not the
    // image's leaves one row fewer valid there (a tap off the half pixel reads one row further).
    const int halo = binomialBlurHalo(passes);
    int first = std::max(0, slice.start - halo), last = std::min(height, slice.end + halo);
    const int top = first;
    std::vector<std::uint8_t> work(qsizetype(last - first) * rowBytes), other(work.size());
    for (int y = first; y < last; ++y)
        std::memcpy(work.data() + qsizetype(y - top) * rowBytes, pixels + slice.rowStart(y) * 4, rowBytes);
    const Exactness exactness = exactnessOf(width, height);
    Rows a{work.data(), top, width, height}, b{other.data(), top, width, height};
    for (int pass = 0; pass < 2 * passes; ++pass) {
        const int from = first == 0 ? 0 : first + 1, to = last == height ? height : last - 1;
        for (int y = from; y < to; ++y) {
            if (pass % 2 == 0)
                rowPass(a, exactness, y, b.row(y));
            else
                columnPass(a, exactness, y, b.row(y));
        }
        std::swap(a, b);
        first = from;
        last = to;
    }
    std::memcpy(rows, a.row(slice.start), qsizetype(slice.end - slice.start) * rowBytes);
}

Task<QImage> binomialBlur(QImage image, int passes, const FilterRunContext& context) {
    if (passes <= 0) co_return copyImage(image);
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandWriter writer = [passes](const BandSlice& slice, std::uint8_t* rows) {
        binomialBlurRows(slice, passes, rows);
    };
    co_return co_await runPixelateBands(std::move(image), binomialBlurHalo(passes), context, std::move(writer));
}

}  // namespace vd
