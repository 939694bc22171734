/*
 * Replaces the colour of a whole image with one mean while keeping its alpha. averageBlur reads
 * the pixels, has weightedMeanColour work out the mean in an isolated run, then writes it back
 * premultiplied over every pixel, including those outside the measured area.
 */
#include "engine/filters/blur/average_blur.h"

#include "core/isolate/run_isolated.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_context.h"

#include <algorithm>
#include <cmath>

namespace vd {

std::optional<std::array<unsigned char, 3>> weightedMeanColour(const QByteArray& bytes, int width, int height,
                                                               QRectF rect) {
    const auto* pixels = reinterpret_cast<const unsigned char*>(bytes.constData());
    // Clamped to the image, so a rect that is empty or wholly outside leaves the loops unrun and
    // the answer empty.
    const int top = std::max(0, int(std::lround(rect.top()))),
              bottom = std::min(height, int(std::lround(rect.bottom())));
    const int left = std::max(0, int(std::lround(rect.left()))),
              right = std::min(width, int(std::lround(rect.right())));
    double sums[4] = {0, 0, 0, 0};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const unsigned char* p = pixels + (qsizetype(y) * width + x) * 4;
            for (int c = 0; c < 4; ++c) sums[c] += p[c];
        }
    if (sums[3] <= 0) return std::nullopt;
    std::array<unsigned char, 3> mean{};
    // The sums are of premultiplied values, so dividing by summed alpha weights each pixel by its
    // alpha. An opaque 200 and a 64 at alpha 128 give 255 * 264 / 383, rounded to 176.
    for (int c = 0; c < 3; ++c) mean[c] = (unsigned char)std::clamp(std::lround(255 * sums[c] / sums[3]), 0L, 255L);
    return mean;
}

Task<QImage> averageBlur(FilterInput input) {
    // Refers to the coroutine's own parameter, so it stays valid across the waits.
    const QImage& image = input.image;
    // Named before the co_await: GCC 12 mishandles temporaries inside one.
    Task<QByteArray> reading = readFilterPixelsOffThread(image);
    QByteArray bytes = co_await reading;
    const int width = image.width(), height = image.height();
    const QRectF area = input.imageFrame();
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    std::function<QByteArray(QByteArray)> work = [width, height, area](QByteArray pixels) {
        const auto mean = weightedMeanColour(pixels, width, height, area);
        // The run answers in bytes, so no mean travels back as an empty array.
        return mean ? QByteArray(reinterpret_cast<const char*>(mean->data()), 3) : QByteArray();
    };
    QByteArray answer = co_await runIsolated(std::move(work), std::move(bytes), "average");
    if (answer.size() != 3) throw FilterRefusal("Nothing to average - the area is fully transparent");
    // Each pixel keeps its alpha and takes the mean colour, premultiplied.
    QImage result = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied).copy();
    const auto* mean = reinterpret_cast<const unsigned char*>(answer.constData());
    for (int y = 0; y < height; ++y) {
        unsigned char* line = result.scanLine(y);
        for (int x = 0; x < width; ++x) {
            unsigned char* p = line + 4 * x;
            // Adding 127 rounds to nearest: mean 200 at alpha 128 gives 100. Alpha 0 gives 0, and
            // no colour exceeds its alpha.
            for (int c = 0; c < 3; ++c) p[c] = (unsigned char)((mean[c] * p[3] + 127) / 255);
        }
    }
    co_return result;
}

}  // namespace vd
