#include "engine/filters/blur/binomial_blur.h"

#include "engine/filters/blur/directional_taps.h"
#include "engine/filters/engine/filter_engine_support.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"
#include "framework/canvas/kernels/cpu_dispatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace vd {

namespace {

using namespace directional_taps;

// Each pixel's places on one axis: its two taps along it, and the one place across it (the
// taps' offset there is zero).
struct AxisPlaces {
    std::vector<Place> before, after, across;
    // Pixels whose taps fall exactly halfway to their neighbours, and those read on their own
    // across.
    std::vector<char> alongExact, acrossExact;
};

AxisPlaces axisPlaces(int size) {
    AxisPlaces axis;
    for (int i = 0; i < size; ++i) {
        axis.before.push_back(placeOf(i, -0.5f, size));
        axis.after.push_back(placeOf(i, 0.5f, size));
        axis.across.push_back(placeOf(i, 0.0f * -0.5f, size));
        axis.alongExact.push_back(axis.before[i].index == i - 1 && axis.before[i].fraction == 0.5f &&
                                  axis.after[i].index == i && axis.after[i].fraction == 0.5f);
        axis.acrossExact.push_back(axis.across[i].index == i && axis.across[i].fraction == 0.0f);
    }
    return axis;
}

// The program's mean of its two taps around b, each halfway to a neighbour, in its order.
inline float twoTapMean(float a, float b, float c) {
    const float first = a + (b - a) * 0.5f;
    const float second = b + (c - b) * 0.5f;
    return (0.0f + first + second) * 0.5f;
}

// The program's float mean of three levels a, b, c is round((a + 2b + c) / 4), halves up, for
// every one of the 256^3 triples but 226: halves with a or c at 255, some of which its float
// steps round down. Runs of values without such a half take the integer answer, the others the
// program's arithmetic.
VD_INLINE void meanRowBody(const std::uint8_t* before, const std::uint8_t* at, const std::uint8_t* after,
                           qsizetype count, std::uint8_t* out) {
    constexpr qsizetype kRun = 32;
    qsizetype i = 0;
    for (; i + kRun <= count; i += kRun) {
        std::uint8_t doubtful = 0;
        for (qsizetype k = i; k < i + kRun; ++k) {
            const std::uint16_t sum = std::uint16_t(before[k] + 2 * at[k] + after[k]);
            doubtful |= std::uint8_t((sum & 3) == 2) & std::uint8_t(before[k] == 255 || after[k] == 255);
            out[k] = std::uint8_t((sum + 2) >> 2);
        }
        if (doubtful)
            for (qsizetype k = i; k < i + kRun; ++k)
                out[k] = stored(twoTapMean(before[k] * kUnit, at[k] * kUnit, after[k] * kUnit));
    }
    for (; i < count; ++i) out[i] = stored(twoTapMean(before[i] * kUnit, at[i] * kUnit, after[i] * kUnit));
}

void meanRowPortable(const std::uint8_t* before, const std::uint8_t* at, const std::uint8_t* after, qsizetype count,
                     std::uint8_t* out) {
    meanRowBody(before, at, after, count, out);
}

#if VD_HAVE_AVX2_PATH
// Without FMA: the program's multiplies and adds round apart.
VD_AVX2_EXACT void meanRowAvx2(const std::uint8_t* before, const std::uint8_t* at, const std::uint8_t* after,
                               qsizetype count, std::uint8_t* out) {
    meanRowBody(before, at, after, count, out);
}
#endif

// Each value the program's mean of its taps around it, the taps reading before and after.
void meanRow(const std::uint8_t* before, const std::uint8_t* at, const std::uint8_t* after, qsizetype count,
             std::uint8_t* out) {
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) return meanRowAvx2(before, at, after, count, out);
#endif
    meanRowPortable(before, at, after, count, out);
}

// A premultiplied colour never above its alpha, as the row shader stores it.
void capByAlpha(std::uint8_t* row, int width) {
    int x = 0;
#ifdef __SSE2__
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * x));
        __m128i alpha = _mm_srli_epi32(pixels, 24);
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 8));
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 4 * x), _mm_min_epu8(pixels, alpha));
    }
#endif
    for (; x < width; ++x)
        for (int c = 0; c < 3; ++c) row[4 * x + c] = std::min(row[4 * x + c], row[4 * x + 3]);
}

struct Places {
    AxisPlaces columns, rows;
    std::vector<int> columnsOffAlong, columnsOffAcross;
};

Places placesOf(int width, int height) {
    Places places{axisPlaces(width), axisPlaces(height), {}, {}};
    for (int x = 0; x < width; ++x) {
        if (!places.columns.alongExact[x] || x == 0 || x == width - 1) places.columnsOffAlong.push_back(x);
        if (!places.columns.acrossExact[x]) places.columnsOffAcross.push_back(x);
    }
    return places;
}

// The row pass over row y of in into out: taps along the row.
void rowPass(const Rows& in, const Places& p, int y, std::uint8_t* out) {
    const Place across = p.rows.across[y];
    const auto general = [&](int x) {
        programPixel(in, p.columns.before[x], across, p.columns.after[x], across, out + 4 * x);
    };
    if (!p.rows.acrossExact[y]) {
        for (int x = 0; x < in.width; ++x) general(x);
        return;
    }
    const std::uint8_t* row = in.row(y);
    if (in.width > 2) meanRow(row, row + 4, row + 8, qsizetype(in.width - 2) * 4, out + 4);
    capByAlpha(out, in.width);
    for (const int x : p.columnsOffAlong) general(x);
}

// The column pass over row y of in into out: taps down the columns.
void columnPass(const Rows& in, const Places& p, int y, std::uint8_t* out) {
    const Place before = p.rows.before[y], after = p.rows.after[y];
    const auto general = [&](int x) {
        programPixel(in, p.columns.across[x], before, p.columns.across[x], after, out + 4 * x);
    };
    if (!p.rows.alongExact[y]) {
        for (int x = 0; x < in.width; ++x) general(x);
        return;
    }
    meanRow(in.row(y - 1), in.row(y), in.row(y + 1), qsizetype(in.width) * 4, out);
    capByAlpha(out, in.width);
    for (const int x : p.columnsOffAcross) general(x);
}

// A worker's rows kept from band to band: a band's own buffer would be fresh pages, each cleared
// by the system on first touch, which cost as much as a pass.
std::uint8_t* keptRows(std::vector<std::uint8_t>& rows, qsizetype bytes) {
    if (rows.size() < std::size_t(bytes)) rows.resize(std::size_t(bytes));
    return rows.data();
}

// The places of a picture of this size, worked once for a worker's bands of it.
const Places& placesFor(int width, int height) {
    thread_local int placesWidth = -1, placesHeight = -1;
    thread_local Places places;
    if (placesWidth != width || placesHeight != height) {
        places = placesOf(width, height);
        placesWidth = width;
        placesHeight = height;
    }
    return places;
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
    // Left uninitialised: every row is written before it is read.
    const qsizetype held = qsizetype(last - first) * rowBytes;
    thread_local std::vector<std::uint8_t> workRows, otherRows;
    const Rows work{keptRows(workRows, held), top, width, height}, other{keptRows(otherRows, held), top, width, height};
    // The first pass reads the slice's own rows where it holds them all, as it does.
    const auto [heldFirst, heldLast] = slice.sliceRows();
    Rows in = work;
    if (heldFirst <= first && heldLast >= last) {
        in.bytes = const_cast<std::uint8_t*>(pixels) + qsizetype(first - heldFirst) * rowBytes;
    } else {
        for (int y = first; y < last; ++y)
            std::memcpy(work.bytes + qsizetype(y - top) * rowBytes, pixels + slice.rowStart(y) * 4, rowBytes);
    }
    const Places& places = placesFor(width, height);
    Rows out = other;
    for (int pass = 0; pass < 2 * passes; ++pass) {
        const int from = first == 0 ? 0 : first + 1, to = last == height ? height : last - 1;
        for (int y = from; y < to; ++y) {
            if (pass % 2 == 0)
                rowPass(in, places, y, out.row(y));
            else
                columnPass(in, places, y, out.row(y));
        }
        const Rows next = out.bytes == other.bytes ? work : other;
        in = out;
        out = next;
        first = from;
        last = to;
    }
    std::memcpy(rows, in.row(slice.start), qsizetype(slice.end - slice.start) * rowBytes);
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
