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

#ifdef __x86_64__
#include <immintrin.h>
#endif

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

// Rows whose taps are off the half pixel down the columns, in the program's float steps: each
// value the mean of two reads, one between the values of rows upper0 and lower0 at fraction f0,
// the other between upper1 and lower1 at f1 (the columns' own places, exactly on them).
VD_INLINE void tapsDownBody(const std::uint8_t* upper0, const std::uint8_t* lower0, float f0,
                            const std::uint8_t* upper1, const std::uint8_t* lower1, float f1, qsizetype count,
                            std::uint8_t* out) {
    for (qsizetype k = 0; k < count; ++k) {
        const float p = float(upper0[k]) * kUnit, q = float(lower0[k]) * kUnit;
        const float r = float(upper1[k]) * kUnit, s = float(lower1[k]) * kUnit;
        out[k] = storedLane((0.0f + (p + (q - p) * f0) + (r + (s - r) * f1)) * 0.5f);
    }
}

// A row whose one place across is off the pixel, in the program's float steps: each tap half a
// pixel either side along rows upper and lower, read between them at fraction f. Values 4 ..
// count + 3 of the rows are the middles; out gets count values.
VD_INLINE void tapsAlongBody(const std::uint8_t* upper, const std::uint8_t* lower, float f, qsizetype count,
                             std::uint8_t* out) {
    for (qsizetype k = 4; k < count + 4; ++k) {
        const float a = float(upper[k - 4]) * kUnit, b = float(upper[k]) * kUnit, c = float(upper[k + 4]) * kUnit;
        const float d = float(lower[k - 4]) * kUnit, e = float(lower[k]) * kUnit, g = float(lower[k + 4]) * kUnit;
        const float top0 = a + (b - a) * 0.5f, bottom0 = d + (e - d) * 0.5f;
        const float top1 = b + (c - b) * 0.5f, bottom1 = e + (g - e) * 0.5f;
        const float first = top0 + (bottom0 - top0) * f, second = top1 + (bottom1 - top1) * f;
        out[k - 4] = storedLane((0.0f + first + second) * 0.5f);
    }
}

void tapsDownPortable(const std::uint8_t* upper0, const std::uint8_t* lower0, float f0, const std::uint8_t* upper1,
                      const std::uint8_t* lower1, float f1, qsizetype count, std::uint8_t* out) {
    tapsDownBody(upper0, lower0, f0, upper1, lower1, f1, count, out);
}

void tapsAlongPortable(const std::uint8_t* upper, const std::uint8_t* lower, float f, qsizetype count,
                       std::uint8_t* out) {
    tapsAlongBody(upper, lower, f, count, out);
}

#if VD_HAVE_AVX2_PATH
// The integer mean as two rounding averages: avg(avg(a, c) less its carried half, b) is
// round((a + 2b + c) / 4), halves up, on 32 bytes at once; a run holding a half beside 255
// takes the program's arithmetic, as the portable build's does. count is whole pixels, and the
// colours come out held to their alpha.
VD_AVX2_EXACT void meanRowAvx2(const std::uint8_t* before, const std::uint8_t* at, const std::uint8_t* after,
                               qsizetype count, std::uint8_t* out) {
    const __m256i one = _mm256_set1_epi8(1);
    const __m256i full = _mm256_set1_epi8(char(0xff));
    // Each pixel's alpha in its four bytes: the colours held to it, as the row shader stores them.
    const __m256i alphas = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7, 7, 7,
                                            7, 11, 11, 11, 11, 15, 15, 15, 15);
    qsizetype i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(before + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + i));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(after + i));
        const __m256i odd = _mm256_xor_si256(a, c);
        const __m256i outer = _mm256_sub_epi8(_mm256_avg_epu8(a, c), _mm256_and_si256(odd, one));
        __m256i mean = _mm256_avg_epu8(outer, b);
        // a + 2b + c falls on a half where a + c is even and half of it differs from b in parity.
        const __m256i half = _mm256_andnot_si256(odd, _mm256_xor_si256(outer, b));
        const __m256i edge = _mm256_cmpeq_epi8(_mm256_max_epu8(a, c), full);
        if (!_mm256_testz_si256(_mm256_and_si256(half, edge), one)) {
            for (qsizetype k = i; k < i + 32; ++k)
                out[k] = stored(twoTapMean(before[k] * kUnit, at[k] * kUnit, after[k] * kUnit));
            mean = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_min_epu8(mean, _mm256_shuffle_epi8(mean, alphas)));
    }
    for (; i < count; ++i) out[i] = stored(twoTapMean(before[i] * kUnit, at[i] * kUnit, after[i] * kUnit));
    capByAlpha(out + (count & ~qsizetype(31)), int((count & 31) / 4));
}

// Without FMA: the program's multiplies and adds round apart; 32 values at a time.
VD_AVX2_EXACT void tapsDownAvx2(const std::uint8_t* upper0, const std::uint8_t* lower0, float f0,
                                const std::uint8_t* upper1, const std::uint8_t* lower1, float f1, qsizetype count,
                                std::uint8_t* out) {
    const __m256 zero = _mm256_setzero_ps(), half = _mm256_set1_ps(0.5f);
    const __m256 first = _mm256_set1_ps(f0), second = _mm256_set1_ps(f1);
    qsizetype k = 0;
    for (; k + 32 <= count; k += 32) {
        __m256 means[4];
        for (int j = 0; j < 4; ++j) {
            const qsizetype i = k + 8 * j;
            const __m256 p = unitsAt(upper0 + i), q = unitsAt(lower0 + i);
            const __m256 r = unitsAt(upper1 + i), s = unitsAt(lower1 + i);
            const __m256 a = _mm256_add_ps(p, _mm256_mul_ps(_mm256_sub_ps(q, p), first));
            const __m256 b = _mm256_add_ps(r, _mm256_mul_ps(_mm256_sub_ps(s, r), second));
            means[j] = _mm256_mul_ps(_mm256_add_ps(_mm256_add_ps(zero, a), b), half);
        }
        storeUnits32(means, out + k);
    }
    tapsDownBody(upper0 + k, lower0 + k, f0, upper1 + k, lower1 + k, f1, count - k, out + k);
}

// A read halfway between two texels' values.
VD_AVX2_EXACT inline __m256 halfway(__m256 left, __m256 right) {
    return _mm256_add_ps(left, _mm256_mul_ps(_mm256_sub_ps(right, left), _mm256_set1_ps(0.5f)));
}

VD_AVX2_EXACT void tapsAlongAvx2(const std::uint8_t* upper, const std::uint8_t* lower, float f, qsizetype count,
                                 std::uint8_t* out) {
    const __m256 zero = _mm256_setzero_ps(), half = _mm256_set1_ps(0.5f), down = _mm256_set1_ps(f);
    qsizetype k = 0;
    for (; k + 32 <= count; k += 32) {
        __m256 means[4];
        for (int j = 0; j < 4; ++j) {
            const qsizetype i = k + 8 * j;
            const __m256 a = unitsAt(upper + i), b = unitsAt(upper + i + 4), c = unitsAt(upper + i + 8);
            const __m256 d = unitsAt(lower + i), e = unitsAt(lower + i + 4), g = unitsAt(lower + i + 8);
            const __m256 top0 = halfway(a, b), bottom0 = halfway(d, e), top1 = halfway(b, c), bottom1 = halfway(e, g);
            const __m256 first = _mm256_add_ps(top0, _mm256_mul_ps(_mm256_sub_ps(bottom0, top0), down));
            const __m256 second = _mm256_add_ps(top1, _mm256_mul_ps(_mm256_sub_ps(bottom1, top1), down));
            means[j] = _mm256_mul_ps(_mm256_add_ps(_mm256_add_ps(zero, first), second), half);
        }
        storeUnits32(means, out + k);
    }
    tapsAlongBody(upper + k, lower + k, f, count - k, out + k);
}
#endif

// Each value the program's mean of its taps around it, the taps reading before and after, on
// count / 4 whole pixels, held to their alpha.
void meanRow(const std::uint8_t* before, const std::uint8_t* at, const std::uint8_t* after, qsizetype count,
             std::uint8_t* out) {
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) return meanRowAvx2(before, at, after, count, out);
#endif
    meanRowPortable(before, at, after, count, out);
    capByAlpha(out, int(count / 4));
}

void tapsDown(const std::uint8_t* upper0, const std::uint8_t* lower0, float f0, const std::uint8_t* upper1,
              const std::uint8_t* lower1, float f1, qsizetype count, std::uint8_t* out) {
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) return tapsDownAvx2(upper0, lower0, f0, upper1, lower1, f1, count, out);
#endif
    tapsDownPortable(upper0, lower0, f0, upper1, lower1, f1, count, out);
}

void tapsAlong(const std::uint8_t* upper, const std::uint8_t* lower, float f, qsizetype count, std::uint8_t* out) {
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) return tapsAlongAvx2(upper, lower, f, count, out);
#endif
    tapsAlongPortable(upper, lower, f, count, out);
}

// How far a place lies from where an exact one would, in pixels.
double strayOf(Place place, double exact) {
    return std::abs(double(place.index) + double(place.fraction) - exact);
}

// The program's mean differs from the exact one by at most 255 levels a pixel its taps stray
// (a bilinear read moves no faster), plus a little rounding: below a fifth of a level, the
// integer answer stands wherever the exact mean is no half, which lies a quarter level or
// more from rounding the other way.
constexpr double kNearLevels = 0.2;

bool nearExact(double strayPixels) {
    return 255 * strayPixels + 0.001 < kNearLevels;
}

// Whether any of the pixel's four values has a sum a + 2b + c that falls on a half: the sums'
// two low bits worked for the four bytes in one word (no byte carries into the next).
bool holdsHalf(const std::uint8_t* before, const std::uint8_t* at, const std::uint8_t* after) {
    std::uint32_t a, b, c;
    std::memcpy(&a, before, 4);
    std::memcpy(&b, at, 4);
    std::memcpy(&c, after, 4);
    const std::uint32_t low = (a & 0x03030303u) + ((b & 0x01010101u) << 1) + (c & 0x03030303u);
    const std::uint32_t apart = (low & 0x03030303u) ^ 0x02020202u;
    return ((apart - 0x01010101u) & ~apart & 0x80808080u) != 0;
}

// A column the row pass does not take from its whole-row kernels alone: near, its taps read it
// and its neighbours either side at their fractions.
struct OffAlong {
    int x = 0;
    bool near = false;
    float before = 0, after = 0;
};

// A column the column pass does not take from its whole-row kernels alone: its texel and the
// next one as its place across reads them (byte offsets, clamped) at their fraction.
struct OffAcross {
    int x = 0;
    bool near = false;
    qsizetype left = 0, right = 0;
    float fraction = 0;
};

struct Places {
    AxisPlaces columns, rows;
    std::vector<OffAlong> offAlong;
    std::vector<OffAcross> offAcross;
};

Places placesOf(int width, int height) {
    Places places{axisPlaces(width), axisPlaces(height), {}, {}};
    const AxisPlaces& columns = places.columns;
    for (int x = 0; x < width; ++x) {
        const Place before = columns.before[x], after = columns.after[x], across = columns.across[x];
        if (!columns.alongExact[x] || x == 0 || x == width - 1) {
            const double stray = (strayOf(before, x - 0.5) + strayOf(after, x + 0.5)) / 2;
            const bool near = x != 0 && x != width - 1 && before.index == x - 1 && after.index == x && nearExact(stray);
            places.offAlong.push_back({x, near, before.fraction, after.fraction});
        }
        if (!columns.acrossExact[x])
            places.offAcross.push_back({x, nearExact(strayOf(across, x)),
                                        qsizetype(std::clamp(across.index, 0, width - 1)) * 4,
                                        qsizetype(std::clamp(across.index + 1, 0, width - 1)) * 4, across.fraction});
    }
    return places;
}

// The program's pixel at a near column of a row whose place across is exact, as programPixel
// draws it: a read with no fraction across is the upper row's read alone, here between the pixel
// at and its neighbours.
void nearAlongPixel(const std::uint8_t* at, float before, float after, std::uint8_t* out) {
    const Lanes a = lanesAt(at - 4), b = lanesAt(at), c = lanesAt(at + 4);
    const Lanes zero{0, 0, 0, 0};
    storeLanes((zero + (a + (b - a) * before) + (b + (c - b) * after)) * 0.5f, out);
}

// The program's pixel at an off column of a row whose places down are exact, as programPixel
// draws it: each tap between the column's texels on two rows, then down between the rows.
void offAcrossPixel(const std::uint8_t* up, const std::uint8_t* at, const std::uint8_t* down, const OffAcross& column,
                    float before, float after, std::uint8_t* out) {
    const auto tap = [&](const std::uint8_t* upper, const std::uint8_t* lower, float below) {
        const Lanes a = lanesAt(upper + column.left), b = lanesAt(upper + column.right);
        const Lanes c = lanesAt(lower + column.left), d = lanesAt(lower + column.right);
        const Lanes top = a + (b - a) * column.fraction, bottom = c + (d - c) * column.fraction;
        return top + (bottom - top) * below;
    };
    const Lanes zero{0, 0, 0, 0};
    storeLanes((zero + tap(up, at, before) + tap(at, down, after)) * 0.5f, out);
}

// The row pass over row y of in into out: taps along the row. The whole-row kernels take every
// column on its place; the others are the program's pixels, but for the ones near their places
// with no half, where the integer answer stands.
void rowPass(const Rows& in, const Places& p, int y, std::uint8_t* out) {
    const Place across = p.rows.across[y];
    const bool exact = p.rows.acrossExact[y];
    const std::uint8_t* row = in.row(y);
    const auto general = [&](int x) {
        programPixel(in, p.columns.before[x], across, p.columns.after[x], across, out + 4 * x);
    };
    if (in.width <= 2) {
        for (int x = 0; x < in.width; ++x) general(x);
        return;
    }
    const qsizetype interior = qsizetype(in.width - 2) * 4;
    if (exact) {
        meanRow(row, row + 4, row + 8, interior, out + 4);
    } else {
        tapsAlong(in.row(across.index), in.row(across.index + 1), across.fraction, interior, out + 4);
        capByAlpha(out + 4, in.width - 2);
    }
    for (const OffAlong& column : p.offAlong) {
        const std::uint8_t* at = row + 4 * column.x;
        if (!exact || !column.near)
            general(column.x);
        else if (holdsHalf(at - 4, at, at + 4))
            nearAlongPixel(at, column.before, column.after, out + 4 * column.x);
    }
}

// The column pass over row y of in into out: taps down the columns, as the row pass takes them.
void columnPass(const Rows& in, const Places& p, int y, std::uint8_t* out) {
    const Place before = p.rows.before[y], after = p.rows.after[y];
    const qsizetype values = qsizetype(in.width) * 4;
    const bool exact = p.rows.alongExact[y];
    const std::uint8_t *up = in.row(y - 1), *at = in.row(y), *down = in.row(y + 1);
    if (exact) {
        meanRow(up, at, down, values, out);
    } else {
        tapsDown(in.row(before.index), in.row(before.index + 1), before.fraction, in.row(after.index),
                 in.row(after.index + 1), after.fraction, values, out);
        capByAlpha(out, in.width);
    }
    for (const OffAcross& column : p.offAcross) {
        const int x = column.x;
        if (!exact)
            programPixel(in, p.columns.across[x], before, p.columns.across[x], after, out + 4 * x);
        else if (!column.near || holdsHalf(up + 4 * x, at + 4 * x, down + 4 * x))
            offAcrossPixel(up, at, down, column, before.fraction, after.fraction, out + 4 * x);
    }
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

namespace {

// The passes over a strip of the slice's rows, start .. end - 1.
void stripRows(const BandSlice& slice, int passes, std::uint8_t* rows) {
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
        // The last pass draws the band's own rows straight into place.
        const bool finalPass = pass == 2 * passes - 1;
        const int from = finalPass ? slice.start : first == 0 ? 0 : first + 1;
        const int to = finalPass ? slice.end : last == height ? height : last - 1;
        for (int y = from; y < to; ++y) {
            std::uint8_t* into = finalPass ? rows + qsizetype(y - slice.start) * rowBytes : out.row(y);
            if (pass % 2 == 0)
                rowPass(in, places, y, into);
            else
                columnPass(in, places, y, into);
        }
        const Rows next = out.bytes == other.bytes ? work : other;
        in = out;
        out = next;
        first = from;
        last = to;
    }
}

// Strips of rows whose passes' rows stay in a core's own cache: one pass redraws only the rows of
// its halo again, a strip's own passes hand over rows that were just drawn.
constexpr qsizetype kStripBytes = 256 * 1024;

}  // namespace

void binomialBlurRows(const BandSlice& slice, int passes, std::uint8_t* rows) {
    const qsizetype rowBytes = qsizetype(slice.width) * 4;
    const int halo = binomialBlurHalo(passes);
    // A single pass's halo costs little beside a strip; deeper ones would redraw more than the
    // cache saves, and take the band whole.
    const int strip = passes == 1 ? std::max(8 * halo, int(kStripBytes / std::max<qsizetype>(rowBytes, 1)) - 2 * halo)
                                  : slice.end - slice.start;
    for (int start = slice.start; start < slice.end; start += strip) {
        BandSlice part = slice;
        part.start = start;
        part.end = std::min(slice.end, start + strip);
        stripRows(part, passes, rows + qsizetype(start - slice.start) * rowBytes);
    }
}

Task<QImage> binomialBlur(QImage image, int passes, const FilterRunContext& context) {
    if (passes <= 0) co_return copyImage(image);
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandWriter writer = [passes](const BandSlice& slice, std::uint8_t* rows) { binomialBlurRows(slice, passes, rows); };
    co_return co_await runPixelateBands(std::move(image), binomialBlurHalo(passes), context, std::move(writer));
}

}  // namespace vd
