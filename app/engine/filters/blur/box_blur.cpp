#include "engine/filters/blur/box_blur.h"

#include "engine/filters/engine/band_slice.h"
#include "engine/filters/engine/clamped_window.h"
#include "engine/filters/engine/filter_engine_support.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vd {

namespace {

// Window areas up to this divide exactly in single precision: the rounded quotient's error stays
// below the gap between the true quotient and the next whole number.
constexpr std::int64_t kFloatExactArea = 32000;
// Windows round exactly by one multiply with the area's reciprocal in single precision while
// the product's error (under 2^-23 of a mean below 256: 3.05e-5) stays below the gap of half a
// unit over the area between a sum's mean plus a half and the nearest whole number.
static_assert((2 * kBoxBlurReciprocalRadius + 1) * (2 * kBoxBlurReciprocalRadius + 1) < 16414);
// Window sums fit 32 bits up to this area (with the doubled sum the rounding needs).
constexpr std::int64_t kInt32Area = 4000000;

// One pixel's four channel sums, and their means.
typedef std::int32_t Int4 __attribute__((vector_size(16)));
typedef float Float4 __attribute__((vector_size(16)));

template <typename To, typename From>
To converted(From value) {
    if constexpr (std::is_arithmetic_v<From>)
        return To(value);
    else
        return __builtin_convertvector(value, To);
}

// round(sum / area), halves up, as trunc((sum + area / 2) * (1 / area)): the area is odd, so
// no mean lies on a half. The same operations on a scalar and on each vector lane.
template <typename Ints, typename Reals>
Ints roundedMeans(Ints sums, Reals halfArea, Reals inverse) {
    return converted<Ints>((converted<Reals>(sums) + halfArea) * inverse);
}

float windowArea(int radius) { return float((2 * radius + 1) * (2 * radius + 1)); }

Int4 loadPixel(const std::int32_t* values) {
    Int4 v;
    std::memcpy(&v, values, sizeof v);
    return v;
}

// Four pixels' means, each 0 .. 255, as their sixteen bytes.
void storeMeans(const Int4 (&means)[4], std::uint8_t* out) {
#ifdef __SSE2__
    const __m128i low = _mm_packs_epi32(__m128i(means[0]), __m128i(means[1]));
    const __m128i high = _mm_packs_epi32(__m128i(means[2]), __m128i(means[3]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
#else
    for (int i = 0; i < 16; ++i) out[i] = std::uint8_t(means[i / 4][i % 4]);
#endif
}

// The row pass and the rounding in one sweep, one vector add a pixel on the window's chain.
// padded holds the row's column sums with its first pixel repeated radius + 1 times before it
// and its last radius times after it, so that no step clamps.
void roundRow(const std::int32_t* padded, int width, int radius, std::uint8_t* out) {
    const float area = windowArea(radius);
    const Float4 half = Float4{} + area / 2, inverse = Float4{} + 1.0f / area;
    const int span = 2 * radius + 1;
    // The window one place left of the first pixel.
    Int4 sum{};
    for (int i = 0; i < span; ++i) sum += loadPixel(padded + 4 * i);
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        Int4 means[4];
        for (int i = 0; i < 4; ++i) {
            sum += loadPixel(padded + 4 * (x + i + span)) - loadPixel(padded + 4 * (x + i));
            means[i] = roundedMeans(sum, half, inverse);
        }
        storeMeans(means, out + 4 * x);
    }
    for (; x < width; ++x) {
        sum += loadPixel(padded + 4 * (x + span)) - loadPixel(padded + 4 * x);
        const Int4 mean = roundedMeans(sum, half, inverse);
        for (int c = 0; c < 4; ++c) out[4 * x + c] = std::uint8_t(mean[c]);
    }
}

// The column pass: the vertical window's sums move by one row, over the whole row at once.
void slideColumns(std::int32_t* columns, const std::uint8_t* added, const std::uint8_t* removed, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) columns[i] += int(added[i]) - int(removed[i]);
}

// The row pass over one row of column sums: each pixel's four window sums, edges repeated.
template <typename Sum>
void slideRow(const std::int32_t* columns, int width, int radius, Sum* out) {
    Sum s[4] = {0, 0, 0, 0};
    forClampedWindow(0, radius, width, [&](int x, int count) {
        for (int c = 0; c < 4; ++c) s[c] += Sum(count) * columns[4 * x + c];
    });
    for (int c = 0; c < 4; ++c) out[c] = s[c];
    for (int x = 1; x < width; ++x) {
        const std::int32_t* in = columns + 4 * std::min(x + radius, width - 1);
        const std::int32_t* off = columns + 4 * std::max(x - radius - 1, 0);
        for (int c = 0; c < 4; ++c) out[4 * x + c] = s[c] += in[c] - off[c];
    }
}

// round(sum / area), halves up, as floor((2 sum + area) / (2 area)); Real divides it exactly.
template <typename Real, typename Sum>
void divideRow(const Sum* sums, qsizetype count, Sum area, std::uint8_t* out) {
    const Real divisor = Real(2 * area);
    for (qsizetype i = 0; i < count; ++i) out[i] = std::uint8_t(Sum(Real(2 * sums[i] + area) / divisor));
}

// The column sums slide down the band; each row's are handed to rowOut with room for before
// pixels ahead of them and after pixels behind them.
template <typename RowOut>
QByteArray slideBand(const BandSlice& slice, int radius, int before, int after, const RowOut& rowOut) {
    const int width = slice.width, height = slice.height;
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    const qsizetype rowValues = qsizetype(width) * 4;
    const auto row = [&](int y) { return pixels + slice.rowStart(y) * 4; };
    std::vector<std::int32_t> padded(qsizetype(before + width + after) * 4, 0);
    std::int32_t* columns = padded.data() + qsizetype(before) * 4;
    forClampedWindow(slice.start, radius, height, [&](int y, int count) {
        const std::uint8_t* line = row(y);
        for (qsizetype i = 0; i < rowValues; ++i) columns[i] += count * line[i];
    });
    QByteArray out(qsizetype(slice.end - slice.start) * rowValues, Qt::Uninitialized);
    auto* target = reinterpret_cast<std::uint8_t*>(out.data());
    for (int y = slice.start; y < slice.end; ++y) {
        if (y > slice.start) {
            const int added = std::clamp(y + radius, 0, height - 1),
                      removed = std::clamp(y - radius - 1, 0, height - 1);
            if (added != removed) slideColumns(columns, row(added), row(removed), rowValues);
        }
        rowOut(padded.data(), target + qsizetype(y - slice.start) * rowValues);
    }
    return out;
}

// Areas the reciprocal rounds exactly: the row's edge pixels repeated into its padding.
QByteArray roundedBand(const BandSlice& slice, int radius) {
    const int width = slice.width, before = radius + 1;
    return slideBand(slice, radius, before, radius, [&](std::int32_t* padded, std::uint8_t* out) {
        std::int32_t* first = padded + 4 * before;
        std::int32_t* last = first + 4 * (width - 1);
        for (int i = 0; i < before; ++i) std::memcpy(padded + 4 * i, first, 4 * sizeof *first);
        for (int i = 1; i <= radius; ++i) std::memcpy(last + 4 * i, last, 4 * sizeof *last);
        roundRow(padded, width, radius, out);
    });
}

template <typename Sum, typename Real>
QByteArray dividedBand(const BandSlice& slice, int radius) {
    const int width = slice.width;
    std::vector<Sum> sums(qsizetype(width) * 4);
    const Sum area = Sum(2 * radius + 1) * (2 * radius + 1);
    return slideBand(slice, radius, 0, 0, [&](const std::int32_t* columns, std::uint8_t* out) {
        slideRow(columns, width, radius, sums.data());
        divideRow<Real>(sums.data(), qsizetype(sums.size()), area, out);
    });
}

}  // namespace

QByteArray boxBlurRows(const BandSlice& slice, int radius) {
    const std::int64_t area = std::int64_t(2 * radius + 1) * (2 * radius + 1);
    if (radius <= kBoxBlurReciprocalRadius) return roundedBand(slice, radius);
    if (area <= kFloatExactArea) return dividedBand<std::int32_t, float>(slice, radius);
    if (area <= kInt32Area) return dividedBand<std::int32_t, double>(slice, radius);
    return dividedBand<std::int64_t, double>(slice, radius);
}

std::uint8_t boxBlurReciprocalMean(std::int32_t sum, int radius) {
    const float area = windowArea(radius);
    return std::uint8_t(roundedMeans(sum, area / 2, 1.0f / area));
}

QByteArray boxBlurRgba(const QByteArray& bytes, int width, int height, int radius) {
    if (radius <= 0 || width <= 0 || height <= 0) return QByteArray(bytes.constData(), bytes.size());
    return boxBlurRows(BandSlice{bytes, 0, width, height, 0, height}, radius);
}

Task<QImage> boxBlur(QImage image, int radius, const FilterRunContext& context, int processors) {
    if (radius < 1) co_return copyImage(image);
    // Viewed, not copied: the bands read their rows where they lie, and hold the image until they
    // end, also after a cancelled run has gone.
    const QImage packed = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QByteArray bytes = viewFilterPixels(packed);
    const int width = image.width(), height = image.height();
    // Bands several windows high, so that starting each band's window costs little.
    const BandRunOptions options{std::max(64, 4 * (2 * radius + 1)), processors, 0,
                                 std::make_shared<const QImage>(packed)};
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandKernel kernel = [radius](const BandSlice& slice) { return boxBlurRows(slice, radius); };
    std::optional<QByteArray> result =
        co_await runInBands(height, context.isCancelled, radius, std::move(bytes), width, std::move(kernel), options);
    if (!result) throw FilterCancelledSignal();
    co_return imageFromFilterPixels(std::move(*result), width, height);
}

}  // namespace vd
