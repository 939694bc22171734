#include "services/filters/blur/box_blur.h"

#include "core/isolate/run_isolated.h"
#include "services/filters/engine/filter_engine_support.h"
#include "services/filters/engine/run_in_bands.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vd {

namespace {

// Per pixel and channel of one row: the sum over the row's horizontal window.
void rowSums(const unsigned char* row, int width, int radius, double* out) {
    const auto at = [&](int x, int c) { return double(row[4 * std::clamp(x, 0, width - 1) + c]); };
    for (int c = 0; c < 4; ++c) {
        double s = 0;
        for (int i = -radius; i <= radius; ++i) s += at(i, c);
        out[c] = s;
        for (int x = 1; x < width; ++x) {
            s += at(x + radius, c) - at(x - radius - 1, c);
            out[4 * x + c] = s;
        }
    }
}

}  // namespace

QByteArray boxBlurRgba(const QByteArray& bytes, int width, int height, int radius) {
    if (radius <= 0 || width <= 0 || height <= 0) return QByteArray(bytes.constData(), bytes.size());
    const auto* pixels = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype rowValues = qsizetype(width) * 4;
    std::vector<double> row(rowValues), acc(rowValues, 0.0);
    const auto sumsOf = [&](int y) {
        rowSums(pixels + qsizetype(y) * rowValues, width, radius, row.data());
        return row.data();
    };
    const auto addRow = [&](int y, double factor) {
        const double* sums = sumsOf(y);
        for (qsizetype i = 0; i < rowValues; ++i) acc[i] += factor * sums[i];
    };
    // The first window, rows -radius .. radius clamped: each distinct row summed once, times
    // the number of times it occurs.
    const int last = height - 1, inside = std::min(radius, last);
    addRow(0, radius + 1);
    for (int y = 1; y <= inside; ++y) addRow(y, 1);
    if (radius > last) addRow(last, radius - last);
    QByteArray out(bytes.size(), Qt::Uninitialized);
    auto* target = reinterpret_cast<unsigned char*>(out.data());
    const double area = double(2 * radius + 1) * (2 * radius + 1);
    for (int y = 0; y < height; ++y) {
        unsigned char* line = target + qsizetype(y) * rowValues;
        for (qsizetype i = 0; i < rowValues; ++i) line[i] = (unsigned char)std::clamp(std::lround(acc[i] / area), 0L, 255L);
        if (y == height - 1) break;
        const int add = std::clamp(y + radius + 1, 0, height - 1), sub = std::clamp(y - radius, 0, height - 1);
        if (add == sub) continue;
        const double* added = sumsOf(add);
        for (qsizetype i = 0; i < rowValues; ++i) acc[i] += added[i];
        const double* removed = sumsOf(sub);
        for (qsizetype i = 0; i < rowValues; ++i) acc[i] -= removed[i];
    }
    return out;
}

Task<QImage> boxBlur(QImage image, int radius) {
    if (radius < 1) co_return copyImage(image);
    QByteArray bytes = readFilterPixels(image);
    const int width = image.width(), height = image.height();
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    std::function<QByteArray(QByteArray)> work = [width, height, radius](QByteArray input) {
        return boxBlurRgba(input, width, height, radius);
    };
    QByteArray result = co_await runIsolated(std::move(work), std::move(bytes), "box blur");
    co_return imageFromFilterPixels(std::move(result), width, height);
}

}  // namespace vd
