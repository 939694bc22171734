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
void rowSums(const std::uint8_t* row, int width, int radius, std::int64_t* out) {
    for (int c = 0; c < 4; ++c) {
        std::int64_t s = 0;
        forClampedWindow(0, radius, width, [&](int x, int count) { s += std::int64_t(count) * row[4 * x + c]; });
        out[c] = s;
        for (int x = 1; x < width; ++x) {
            s += row[4 * std::min(x + radius, width - 1) + c] - row[4 * std::max(x - radius - 1, 0) + c];
            out[4 * x + c] = s;
        }
    }
}

}  // namespace

QByteArray boxBlurRows(const BandSlice& slice, int radius) {
    const int width = slice.width, height = slice.height;
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    const qsizetype rowValues = qsizetype(width) * 4;
    std::vector<std::int64_t> sums(rowValues), acc(rowValues, 0);
    const auto addRow = [&](int y, std::int64_t factor) {
        rowSums(pixels + slice.rowStart(y) * 4, width, radius, sums.data());
        for (qsizetype i = 0; i < rowValues; ++i) acc[i] += factor * sums[i];
    };
    // The first window, each distinct clamped row summed once, times the number of times it occurs.
    forClampedWindow(slice.start, radius, height, [&](int y, int count) { addRow(y, count); });
    QByteArray out(qsizetype(slice.end - slice.start) * rowValues, Qt::Uninitialized);
    auto* target = reinterpret_cast<std::uint8_t*>(out.data());
    const std::int64_t area = std::int64_t(2 * radius + 1) * (2 * radius + 1);
    for (int y = slice.start; y < slice.end; ++y) {
        std::uint8_t* line = target + qsizetype(y - slice.start) * rowValues;
        // Halves round up, as the sums are never negative.
        for (qsizetype i = 0; i < rowValues; ++i) line[i] = std::uint8_t((2 * acc[i] + area) / (2 * area));
        if (y == slice.end - 1) break;
        const int added = std::clamp(y + radius + 1, 0, height - 1), removed = std::clamp(y - radius, 0, height - 1);
        if (added == removed) continue;
        addRow(added, 1);
        addRow(removed, -1);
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
