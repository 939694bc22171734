#include "engine/filters/blur/translate_pass.h"

#include "engine/filters/blur/directional_taps.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"
#include "framework/canvas/kernels/cpu_dispatch.h"

#include <algorithm>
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

// A tap's place on the columns, with the byte offsets of the two texels it reads, clamped.
struct ColumnTap {
    qsizetype left = 0;
    qsizetype right = 0;
    float fraction = 0;
};

ColumnTap columnTap(int x, float offset, int width) {
    const Place place = placeOf(x, offset, width);
    return {qsizetype(std::clamp(place.index, 0, width - 1)) * 4,
            qsizetype(std::clamp(place.index + 1, 0, width - 1)) * 4, place.fraction};
}

// The sampler's read from two rows at a column tap, in its order.
inline Lanes readTap(const std::uint8_t* upper, const std::uint8_t* lower, const ColumnTap& tap, float below) {
    const Lanes a = lanesAt(upper + tap.left), b = lanesAt(upper + tap.right);
    const Lanes c = lanesAt(lower + tap.left), d = lanesAt(lower + tap.right);
    const Lanes top = a + (b - a) * tap.fraction;
    const Lanes bottom = c + (d - c) * tap.fraction;
    return top + (bottom - top) * below;
}

struct Pass {
    float dx, dy, a, b;
};

// A pass's taps on the columns of a picture: each column's two, their fractions spread over the
// column's four values, and the runs of columns whose taps both read a texel and the next one,
// each a column on from the last column's (the vector loops' work); the other columns alone.
struct PassColumns {
    std::vector<ColumnTap> first, second;
    std::vector<float> firstFractions, secondFractions;
    std::vector<std::pair<int, int>> runs;
    std::vector<int> lone;
};

PassColumns passColumns(const Pass& pass, int width) {
    PassColumns columns;
    for (int x = 0; x < width; ++x) {
        columns.first.push_back(columnTap(x, pass.a * pass.dx, width));
        columns.second.push_back(columnTap(x, pass.b * pass.dx, width));
        for (int c = 0; c < 4; ++c) {
            columns.firstFractions.push_back(columns.first[x].fraction);
            columns.secondFractions.push_back(columns.second[x].fraction);
        }
    }
    const auto steps = [&](int x) {
        return columns.first[x].right == columns.first[x].left + 4 &&
               columns.second[x].right == columns.second[x].left + 4;
    };
    for (int x = 0; x < width;) {
        if (!steps(x)) {
            columns.lone.push_back(x++);
            continue;
        }
        int end = x + 1;
        while (end < width && steps(end) && columns.first[end].left == columns.first[end - 1].left + 4 &&
               columns.second[end].left == columns.second[end - 1].left + 4)
            ++end;
        columns.runs.emplace_back(x, end);
        x = end;
    }
    return columns;
}

// A run's values in the program's order: each tap a read between a texel and the next one along
// two rows (upper and lower, from the run's first texel) at its column's fraction, then down at
// the row's fraction; the mean of the two taps stored. count values.
VD_INLINE void runBody(const std::uint8_t* upperA, const std::uint8_t* lowerA, float belowA, const float* fractionsA,
                       const std::uint8_t* upperB, const std::uint8_t* lowerB, float belowB, const float* fractionsB,
                       qsizetype count, std::uint8_t* out) {
    for (qsizetype k = 0; k < count; ++k) {
        const float a = float(upperA[k]) * kUnit, b = float(upperA[k + 4]) * kUnit;
        const float c = float(lowerA[k]) * kUnit, d = float(lowerA[k + 4]) * kUnit;
        const float topA = a + (b - a) * fractionsA[k], bottomA = c + (d - c) * fractionsA[k];
        const float e = float(upperB[k]) * kUnit, f = float(upperB[k + 4]) * kUnit;
        const float g = float(lowerB[k]) * kUnit, h = float(lowerB[k + 4]) * kUnit;
        const float topB = e + (f - e) * fractionsB[k], bottomB = g + (h - g) * fractionsB[k];
        const float sum = 0.0f + (topA + (bottomA - topA) * belowA) + (topB + (bottomB - topB) * belowB);
        out[k] = storedLane(sum * 0.5f);
    }
}

// The same on a row whose taps both lie on a row's texels: a read with no fraction down is its
// upper row's read alone.
VD_INLINE void levelRunBody(const std::uint8_t* upperA, const float* fractionsA, const std::uint8_t* upperB,
                            const float* fractionsB, qsizetype count, std::uint8_t* out) {
    for (qsizetype k = 0; k < count; ++k) {
        const float a = float(upperA[k]) * kUnit, b = float(upperA[k + 4]) * kUnit;
        const float e = float(upperB[k]) * kUnit, f = float(upperB[k + 4]) * kUnit;
        const float sum = 0.0f + (a + (b - a) * fractionsA[k]) + (e + (f - e) * fractionsB[k]);
        out[k] = storedLane(sum * 0.5f);
    }
}

// The same with one row for both taps, its values already in 0..1.
VD_INLINE void levelUnitsBody(const float* upperA, const float* fractionsA, const float* upperB,
                              const float* fractionsB, qsizetype count, std::uint8_t* out) {
    for (qsizetype k = 0; k < count; ++k) {
        const float a = upperA[k], b = upperA[k + 4], e = upperB[k], f = upperB[k + 4];
        const float sum = 0.0f + (a + (b - a) * fractionsA[k]) + (e + (f - e) * fractionsB[k]);
        out[k] = storedLane(sum * 0.5f);
    }
}

// A row's values in 0..1, as a sampler's texel read gives them.
VD_INLINE void unitsBody(const std::uint8_t* row, qsizetype count, float* out) {
    for (qsizetype k = 0; k < count; ++k) out[k] = float(row[k]) * kUnit;
}

void levelUnitsPortable(const float* upperA, const float* fractionsA, const float* upperB, const float* fractionsB,
                        qsizetype count, std::uint8_t* out) {
    levelUnitsBody(upperA, fractionsA, upperB, fractionsB, count, out);
}

void unitsPortable(const std::uint8_t* row, qsizetype count, float* out) {
    unitsBody(row, count, out);
}

void runPortable(const std::uint8_t* upperA, const std::uint8_t* lowerA, float belowA, const float* fractionsA,
                 const std::uint8_t* upperB, const std::uint8_t* lowerB, float belowB, const float* fractionsB,
                 qsizetype count, std::uint8_t* out) {
    runBody(upperA, lowerA, belowA, fractionsA, upperB, lowerB, belowB, fractionsB, count, out);
}

void levelRunPortable(const std::uint8_t* upperA, const float* fractionsA, const std::uint8_t* upperB,
                      const float* fractionsB, qsizetype count, std::uint8_t* out) {
    levelRunBody(upperA, fractionsA, upperB, fractionsB, count, out);
}

#if VD_HAVE_AVX2_PATH
// A tap's read of eight values, as readTap takes it.
VD_AVX2_EXACT inline __m256 tapUnits(const std::uint8_t* upper, const std::uint8_t* lower, __m256 across, __m256 down) {
    const __m256 a = unitsAt(upper), b = unitsAt(upper + 4), c = unitsAt(lower), d = unitsAt(lower + 4);
    const __m256 top = _mm256_add_ps(a, _mm256_mul_ps(_mm256_sub_ps(b, a), across));
    const __m256 bottom = _mm256_add_ps(c, _mm256_mul_ps(_mm256_sub_ps(d, c), across));
    return _mm256_add_ps(top, _mm256_mul_ps(_mm256_sub_ps(bottom, top), down));
}

// Without FMA: the program's multiplies and adds round apart; 32 values at a time.
VD_AVX2_EXACT void runAvx2(const std::uint8_t* upperA, const std::uint8_t* lowerA, float belowA,
                           const float* fractionsA, const std::uint8_t* upperB, const std::uint8_t* lowerB,
                           float belowB, const float* fractionsB, qsizetype count, std::uint8_t* out) {
    const __m256 zero = _mm256_setzero_ps(), half = _mm256_set1_ps(0.5f);
    const __m256 downA = _mm256_set1_ps(belowA), downB = _mm256_set1_ps(belowB);
    qsizetype k = 0;
    for (; k + 32 <= count; k += 32) {
        __m256 means[4];
        for (int j = 0; j < 4; ++j) {
            const qsizetype i = k + 8 * j;
            const __m256 first = tapUnits(upperA + i, lowerA + i, _mm256_loadu_ps(fractionsA + i), downA);
            const __m256 second = tapUnits(upperB + i, lowerB + i, _mm256_loadu_ps(fractionsB + i), downB);
            means[j] = _mm256_mul_ps(_mm256_add_ps(_mm256_add_ps(zero, first), second), half);
        }
        storeUnits32(means, out + k);
    }
    runBody(upperA + k, lowerA + k, belowA, fractionsA + k, upperB + k, lowerB + k, belowB, fractionsB + k, count - k,
            out + k);
}

// 32 values at a time on vector lanes.
VD_AVX2_EXACT void levelUnitsAvx2(const float* upperA, const float* fractionsA, const float* upperB,
                                  const float* fractionsB, qsizetype count, std::uint8_t* out) {
    const __m256 zero = _mm256_setzero_ps(), half = _mm256_set1_ps(0.5f);
    qsizetype k = 0;
    for (; k + 32 <= count; k += 32) {
        __m256 means[4];
        for (int j = 0; j < 4; ++j) {
            const qsizetype i = k + 8 * j;
            const __m256 a = _mm256_loadu_ps(upperA + i), b = _mm256_loadu_ps(upperA + i + 4);
            const __m256 e = _mm256_loadu_ps(upperB + i), f = _mm256_loadu_ps(upperB + i + 4);
            const __m256 first = _mm256_add_ps(a, _mm256_mul_ps(_mm256_sub_ps(b, a), _mm256_loadu_ps(fractionsA + i)));
            const __m256 second = _mm256_add_ps(e, _mm256_mul_ps(_mm256_sub_ps(f, e), _mm256_loadu_ps(fractionsB + i)));
            means[j] = _mm256_mul_ps(_mm256_add_ps(_mm256_add_ps(zero, first), second), half);
        }
        storeUnits32(means, out + k);
    }
    levelUnitsBody(upperA + k, fractionsA + k, upperB + k, fractionsB + k, count - k, out + k);
}

VD_AVX2_EXACT void unitsAvx2(const std::uint8_t* row, qsizetype count, float* out) {
    unitsBody(row, count, out);
}

VD_AVX2_EXACT void levelRunAvx2(const std::uint8_t* upperA, const float* fractionsA, const std::uint8_t* upperB,
                                const float* fractionsB, qsizetype count, std::uint8_t* out) {
    levelRunBody(upperA, fractionsA, upperB, fractionsB, count, out);
}
#endif

// The runs of a pass whose taps both read row: values of count in all.
void levelUnitsRow(const std::uint8_t* row, const PassColumns& columns, qsizetype count, [[maybe_unused]] bool avx2,
                   std::uint8_t* out) {
    // Kept from row to row: one row's values in 0..1.
    thread_local std::vector<float> units;
    if (units.size() < std::size_t(count)) units.resize(std::size_t(count));
#if VD_HAVE_AVX2_PATH
    if (avx2)
        unitsAvx2(row, count, units.data());
    else
#endif
        unitsPortable(row, count, units.data());
    for (const auto& [from, to] : columns.runs) {
        const float* fa = columns.firstFractions.data() + qsizetype(from) * 4;
        const float* fb = columns.secondFractions.data() + qsizetype(from) * 4;
        const float* a = units.data() + columns.first[from].left;
        const float* b = units.data() + columns.second[from].left;
        const qsizetype values = qsizetype(to - from) * 4;
#if VD_HAVE_AVX2_PATH
        if (avx2) {
            levelUnitsAvx2(a, fa, b, fb, values, out + qsizetype(from) * 4);
            continue;
        }
#endif
        levelUnitsPortable(a, fa, b, fb, values, out + qsizetype(from) * 4);
    }
}

// Row y of a pass over in into out, held to alpha.
void passRow(const Rows& in, const Pass& pass, const PassColumns& columns, int y, std::uint8_t* out) {
    const Place rowA = placeOf(y, pass.a * pass.dy, in.height), rowB = placeOf(y, pass.b * pass.dy, in.height);
    const std::uint8_t *a0 = in.row(rowA.index), *a1 = in.row(rowA.index + 1);
    const std::uint8_t *b0 = in.row(rowB.index), *b1 = in.row(rowB.index + 1);
    const bool level = rowA.fraction == 0 && rowB.fraction == 0;
#if VD_HAVE_AVX2_PATH
    const bool avx2 = kernels::useAvx2();
#else
    const bool avx2 = false;
#endif
    // Both taps on one row (a straight path across): its values are worked once for both.
    if (level && a0 == b0 && !columns.runs.empty()) {
        levelUnitsRow(a0, columns, qsizetype(in.width) * 4, avx2, out);
    } else {
        for (const auto& [from, to] : columns.runs) {
            const qsizetype left = columns.first[from].left, right = columns.second[from].left,
                            count = qsizetype(to - from) * 4;
            const float* fa = columns.firstFractions.data() + qsizetype(from) * 4;
            const float* fb = columns.secondFractions.data() + qsizetype(from) * 4;
            std::uint8_t* into = out + qsizetype(from) * 4;
#if VD_HAVE_AVX2_PATH
            if (avx2) {
                if (level)
                    levelRunAvx2(a0 + left, fa, b0 + right, fb, count, into);
                else
                    runAvx2(a0 + left, a1 + left, rowA.fraction, fa, b0 + right, b1 + right, rowB.fraction, fb, count,
                            into);
                continue;
            }
#endif
            if (level)
                levelRunPortable(a0 + left, fa, b0 + right, fb, count, into);
            else
                runPortable(a0 + left, a1 + left, rowA.fraction, fa, b0 + right, b1 + right, rowB.fraction, fb, count,
                            into);
        }
    }
    capByAlpha(out, in.width);
    const Lanes zero{0, 0, 0, 0};
    for (const int x : columns.lone) {
        const Lanes sum =
            zero + readTap(a0, a1, columns.first[x], rowA.fraction) + readTap(b0, b1, columns.second[x], rowB.fraction);
        storeLanes(sum * 0.5f, out + 4 * x);
    }
}

void passRows(const BandSlice& slice, const Pass& pass, const PassColumns& columns, std::uint8_t* rows) {
    const Rows in{const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(slice.bytes.constData())),
                  slice.sliceStart, slice.width, slice.height};
    for (int y = slice.start; y < slice.end; ++y)
        passRow(in, pass, columns, y, rows + qsizetype(y - slice.start) * slice.width * 4);
}

// The rows a pass's taps reach: their offset down the columns and the row past it each blends
// with.
int reachOf(const Pass& pass) {
    return int(std::ceil(std::max(std::abs(pass.a * pass.dy), std::abs(pass.b * pass.dy)))) + 2;
}

std::vector<Pass> passesOf(QPointF direction, const std::vector<TranslateTaps>& taps) {
    std::vector<Pass> passes;
    for (const auto& [a, b] : taps) passes.push_back({float(direction.x()), float(direction.y()), float(a), float(b)});
    return passes;
}

// A run of passes on a padded picture: each pass with its columns and reach.
struct Cascade {
    std::vector<Pass> passes;
    std::vector<PassColumns> columns;
    std::vector<int> reach;
    int padX = 0, padY = 0;
};

// A worker's rows kept from band to band: a band's own buffer would be fresh pages.
std::uint8_t* keptRows(std::vector<std::uint8_t>& rows, qsizetype bytes) {
    if (rows.size() < std::size_t(bytes)) rows.resize(std::size_t(bytes));
    return rows.data();
}

// Padded row y (0 .. height + 2 padY - 1) of the slice's picture into out: the image's row
// nearest it, its first and last pixels repeated padX times outwards.
void paddedRow(const BandSlice& slice, int padX, int padY, int y, std::uint8_t* out) {
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    const std::uint8_t* row = pixels + slice.rowStart(std::clamp(y - padY, 0, slice.height - 1)) * 4;
    const qsizetype rowBytes = qsizetype(slice.width) * 4;
    for (int x = 0; x < padX; ++x) {
        std::memcpy(out + qsizetype(x) * 4, row, 4);
        std::memcpy(out + qsizetype(padX + slice.width + x) * 4, row + rowBytes - 4, 4);
    }
    std::memcpy(out + qsizetype(padX) * 4, row, rowBytes);
}

void cascadeRows(const BandSlice& slice, const Cascade& cascade, std::uint8_t* rows) {
    const int width = slice.width + 2 * cascade.padX, height = slice.height + 2 * cascade.padY;
    const int count = int(cascade.passes.size());
    // Each pass's rows, from the band's own (in padded rows) back to what the first pass reads.
    std::vector<std::pair<int, int>> spans(count + 1);
    spans[count] = {slice.start + cascade.padY, slice.end + cascade.padY};
    for (int k = count - 1; k >= 0; --k)
        spans[k] = {std::max(0, spans[k + 1].first - cascade.reach[k]),
                    std::min(height, spans[k + 1].second + cascade.reach[k])};
    const int first = spans[0].first;
    const qsizetype rowBytes = qsizetype(width) * 4;
    const qsizetype held = qsizetype(spans[0].second - first) * rowBytes;
    thread_local std::vector<std::uint8_t> workRows, otherRows;
    Rows in{keptRows(workRows, held), first, width, height}, out{keptRows(otherRows, held), first, width, height};
    for (int y = spans[0].first; y < spans[0].second; ++y) paddedRow(slice, cascade.padX, cascade.padY, y, in.row(y));
    for (int k = 0; k < count; ++k) {
        for (int y = spans[k + 1].first; y < spans[k + 1].second; ++y)
            passRow(in, cascade.passes[k], cascade.columns[k], y, out.row(y));
        std::swap(in, out);
    }
    const qsizetype imageRowBytes = qsizetype(slice.width) * 4;
    for (int y = slice.start; y < slice.end; ++y)
        std::memcpy(rows + qsizetype(y - slice.start) * imageRowBytes,
                    in.row(y + cascade.padY) + qsizetype(cascade.padX) * 4, imageRowBytes);
}

}  // namespace

Task<QImage> translatePass(QImage image, QPointF direction, double a, double b, const FilterRunContext& context) {
    const Pass pass = passesOf(direction, {{a, b}}).front();
    auto columns = std::make_shared<const PassColumns>(passColumns(pass, image.width()));
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandWriter writer = [pass, columns](const BandSlice& slice, std::uint8_t* rows) {
        passRows(slice, pass, *columns, rows);
    };
    co_return co_await runPixelateBands(std::move(image), reachOf(pass), context, std::move(writer));
}

int translateCascadeHalo(QPointF direction, const std::vector<TranslateTaps>& passes) {
    int halo = 0;
    for (const Pass& pass : passesOf(direction, passes)) halo += reachOf(pass);
    return halo;
}

Task<QImage> translateCascade(QImage image, QPointF direction, std::vector<TranslateTaps> passes, int padX, int padY,
                              const FilterRunContext& context) {
    auto cascade = std::make_shared<Cascade>();
    cascade->passes = passesOf(direction, passes);
    cascade->padX = padX;
    cascade->padY = padY;
    for (const Pass& pass : cascade->passes) {
        cascade->columns.push_back(passColumns(pass, image.width() + 2 * padX));
        cascade->reach.push_back(reachOf(pass));
    }
    const int halo = translateCascadeHalo(direction, passes);
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandWriter writer = [cascade = std::shared_ptr<const Cascade>(std::move(cascade))](
                            const BandSlice& slice, std::uint8_t* rows) { cascadeRows(slice, *cascade, rows); };
    co_return co_await runPixelateBands(std::move(image), halo, context, std::move(writer));
}

}  // namespace vd
