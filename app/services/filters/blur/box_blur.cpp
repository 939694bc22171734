#include "services/filters/blur/box_blur.h"

#include "services/filters/engine/band_slice.h"
#include "services/filters/engine/clamped_window.h"
#include "services/filters/engine/filter_engine_support.h"
#include "services/filters/engine/run_in_bands.h"
#include "services/filters/model/filter_run_context.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vd {

namespace {

// Per pixel and channel of one row: the sum over the row's horizontal window, edges repeated.
void rowSums(const std::uint8_t* row, int width, int radius, std::int32_t* out) {
    std::int32_t s[4] = {0, 0, 0, 0};
    forClampedWindow(0, radius, width, [&](int x, int count) {
        for (int c = 0; c < 4; ++c) s[c] += count * row[4 * x + c];
    });
    for (int c = 0; c < 4; ++c) out[c] = s[c];
    for (int x = 1; x < width; ++x) {
        const std::uint8_t* added = row + 4 * std::min(x + radius, width - 1);
        const std::uint8_t* removed = row + 4 * std::max(x - radius - 1, 0);
        for (int c = 0; c < 4; ++c) out[4 * x + c] = s[c] += added[c] - removed[c];
    }
}

}  // namespace

QByteArray boxBlurRows(const BandSlice& slice, int radius) {
    const int width = slice.width, height = slice.height;
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    const qsizetype rowValues = qsizetype(width) * 4;
    // Row sums are recomputed as the window passes rather than kept: a row's pixels are four
    // times smaller than its sums, so recomputing stays in cache where a store of 2 r + 1 rows
    // of sums would not.
    std::vector<std::int32_t> plus(rowValues), minus(rowValues);
    std::vector<std::int64_t> acc(rowValues, 0);
    const auto sumsOf = [&](int y, std::vector<std::int32_t>& into) {
        rowSums(pixels + slice.rowStart(y) * 4, width, radius, into.data());
        return into.data();
    };
    // The first window, each distinct clamped row summed once, times the number of times it occurs.
    forClampedWindow(slice.start, radius, height, [&](int y, int count) {
        const std::int32_t* sums = sumsOf(y, plus);
        for (qsizetype i = 0; i < rowValues; ++i) acc[i] += std::int64_t(count) * sums[i];
    });
    QByteArray out(qsizetype(slice.end - slice.start) * rowValues, Qt::Uninitialized);
    auto* target = reinterpret_cast<std::uint8_t*>(out.data());
    const std::int64_t area = std::int64_t(2 * radius + 1) * (2 * radius + 1);
    for (int y = slice.start; y < slice.end; ++y) {
        std::uint8_t* line = target + qsizetype(y - slice.start) * rowValues;
        // round(acc / area), halves up: the sums are never negative.
        for (qsizetype i = 0; i < rowValues; ++i) line[i] = std::uint8_t((2 * acc[i] + area) / (2 * area));
        if (y == slice.end - 1) break;
        const int added = std::clamp(y + radius + 1, 0, height - 1), removed = std::clamp(y - radius, 0, height - 1);
        if (added == removed) continue;
        const std::int32_t* a = sumsOf(added, plus);
        const std::int32_t* r = sumsOf(removed, minus);
        for (qsizetype i = 0; i < rowValues; ++i) acc[i] += a[i] - r[i];
    }
    return out;
}

QByteArray boxBlurRgba(const QByteArray& bytes, int width, int height, int radius) {
    if (radius <= 0 || width <= 0 || height <= 0) return QByteArray(bytes.constData(), bytes.size());
    return boxBlurRows(BandSlice{bytes, 0, width, height, 0, height}, radius);
}

Task<QImage> boxBlur(QImage image, int radius, int processors) {
    if (radius < 1) co_return copyImage(image);
    QByteArray bytes = readFilterPixels(image);
    const int width = image.width(), height = image.height();
    // Bands several windows high, so that starting each band's window costs little.
    const BandRunOptions options{std::max(64, 4 * (2 * radius + 1)), processors};
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandKernel kernel = [radius](const BandSlice& slice) { return boxBlurRows(slice, radius); };
    std::optional<QByteArray> result =
        co_await runInBands(height, {}, radius, std::move(bytes), width, std::move(kernel), options);
    co_return imageFromFilterPixels(std::move(*result), width, height);
}

}  // namespace vd
