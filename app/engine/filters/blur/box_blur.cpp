#include "engine/filters/blur/box_blur.h"

#include "engine/filters/engine/band_slice.h"
#include "engine/filters/engine/clamped_window.h"
#include "engine/filters/engine/filter_engine_support.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace vd {

namespace {

// Window areas up to this divide exactly in single precision: the rounded quotient's error stays
// below the gap between the true quotient and the next whole number.
constexpr std::int64_t kFloatExactArea = 32000;
// Window sums fit 32 bits up to this area (with the doubled sum the rounding needs).
constexpr std::int64_t kInt32Area = 4000000;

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

template <typename Sum, typename Real>
QByteArray boxBlurBand(const BandSlice& slice, int radius) {
    const int width = slice.width, height = slice.height;
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    const qsizetype rowValues = qsizetype(width) * 4;
    const auto row = [&](int y) { return pixels + slice.rowStart(y) * 4; };
    std::vector<std::int32_t> columns(rowValues, 0);
    forClampedWindow(slice.start, radius, height, [&](int y, int count) {
        const std::uint8_t* line = row(y);
        for (qsizetype i = 0; i < rowValues; ++i) columns[i] += count * line[i];
    });
    std::vector<Sum> sums(rowValues);
    const Sum area = Sum(2 * radius + 1) * (2 * radius + 1);
    QByteArray out(qsizetype(slice.end - slice.start) * rowValues, Qt::Uninitialized);
    auto* target = reinterpret_cast<std::uint8_t*>(out.data());
    for (int y = slice.start; y < slice.end; ++y) {
        if (y > slice.start) {
            const int added = std::clamp(y + radius, 0, height - 1),
                      removed = std::clamp(y - radius - 1, 0, height - 1);
            if (added != removed) slideColumns(columns.data(), row(added), row(removed), rowValues);
        }
        slideRow(columns.data(), width, radius, sums.data());
        divideRow<Real>(sums.data(), rowValues, area, target + qsizetype(y - slice.start) * rowValues);
    }
    return out;
}

}  // namespace

QByteArray boxBlurRows(const BandSlice& slice, int radius) {
    const std::int64_t area = std::int64_t(2 * radius + 1) * (2 * radius + 1);
    if (area <= kFloatExactArea) return boxBlurBand<std::int32_t, float>(slice, radius);
    if (area <= kInt32Area) return boxBlurBand<std::int32_t, double>(slice, radius);
    return boxBlurBand<std::int64_t, double>(slice, radius);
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
