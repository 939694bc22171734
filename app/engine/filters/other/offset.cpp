/*
 * Moves a frame's pixels by writing into a copy of the input while reading from the input itself,
 * so a pixel that has already moved is not picked up again. offsetPixels works out one source row
 * for each target row, then one source column for each pixel, both through sourceIndex.
 * offsetImage awaits the pixel bytes, hands them to that function as an isolated job and builds
 * the image from the result, with a cancellation check on either side of the job.
 */
#include "engine/filters/other/offset.h"

#include "core/isolate/run_isolated.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"

#include <algorithm>
#include <cstring>

namespace vd {

namespace {

// The source index of target index i in low..high-1 moved by shift, or -1 for transparent.
std::int64_t sourceIndex(std::int64_t i, std::int64_t shift, int low, int high, OffsetUndefined fill) {
    // The target looks backwards: with a shift of 3, target 10 takes its pixel from source 7,
    // which moves the content right or down.
    const std::int64_t s = i - shift;
    if (s >= low && s < high) return s;
    switch (fill) {
        case OffsetUndefined::transparent:
            return -1;
        case OffsetUndefined::repeatEdge:
            return s < low ? low : high - 1;
        case OffsetUndefined::wrapAround: {
            // The remainder of a negative number is negative in C++, so the span is added before a
            // second remainder: with low 0, high 10 and s = -3 the result is 7.
            const std::int64_t span = high - low;
            return low + (((s - low) % span) + span) % span;
        }
    }
    return -1;
}

}  // namespace

QByteArray offsetPixels(const QByteArray& bytes, int width, int height, int dx, int dy, OffsetUndefined fill,
                        PixelFrame frame) {
    QByteArray out = bytes;
    // The clamped edges also serve as the edges that fills repeat or wrap at. A frame that is
    // empty or lies off the image returns the copy unchanged.
    const int x0 = std::clamp(frame.left, 0, width), x1 = std::clamp(frame.right, 0, width);
    const int y0 = std::clamp(frame.top, 0, height), y1 = std::clamp(frame.bottom, 0, height);
    if (x1 <= x0 || y1 <= y0) return out;
    const qsizetype stride = qsizetype(width) * 4;
    for (int y = y0; y < y1; ++y) {
        char* row = out.data() + y * stride;
        const std::int64_t sy = sourceIndex(y, dy, y0, y1, fill);
        // Source indices are at least 0 because the clamped edges are, so a negative one can only
        // mean transparent, and the frame's whole width is cleared in one go.
        if (sy < 0) {
            std::memset(row + x0 * 4, 0, std::size_t(x1 - x0) * 4);
            continue;
        }
        const char* sourceRow = bytes.constData() + sy * stride;
        for (int x = x0; x < x1; ++x) {
            const std::int64_t sx = sourceIndex(x, dx, x0, x1, fill);
            if (sx < 0)
                std::memset(row + x * 4, 0, 4);
            else
                std::memcpy(row + x * 4, sourceRow + sx * 4, 4);
        }
    }
    return out;
}

Task<QImage> offsetImage(QImage image, int dx, int dy, PixelFrame frame, const FilterRunContext& context,
                         OffsetUndefined fill) {
    // Named before the co_await: GCC 12 mishandles temporaries inside one.
    Task<QByteArray> reading = readFilterPixelsOffThread(image);
    QByteArray bytes = co_await reading;
    const std::function<bool()> isCancelled = context.isCancelled;
    if (isCancelled && isCancelled()) throw FilterCancelledSignal();
    const int width = image.width(), height = image.height();
    // Built before the co_await: GCC 12 mishandles lambda temporaries inside one.
    std::function<QByteArray(QByteArray)> job = [=](QByteArray pixels) {
        return offsetPixels(pixels, width, height, dx, dy, fill, frame);
    };
    QByteArray moved = co_await runIsolated(std::move(job), std::move(bytes), "offset filter");
    if (isCancelled && isCancelled()) throw FilterCancelledSignal();
    co_return imageFromFilterPixels(std::move(moved), width, height);
}

}  // namespace vd
