#include "engine/filters/engine/run_in_bands.h"

#include "core/isolate/run_isolated.h"
#include "engine/filters/engine/band_plan.h"
#include "engine/filters/engine/cancellable_wait.h"
#include "engine/filters/engine/pixel_job.h"
#include "engine/filters/engine/result_byte_pool.h"
#include "engine/filters/model/filter_run_context.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <vector>

namespace vd {

namespace {

constexpr const char* kUnreadable = "This filter could not read the layer - try again";

BandSlice sliceOf(const QByteArray& pixels, int width, int height, int halo, int start, int end) {
    const int sliceStart = std::max(start - halo, 0);
    const int sliceEnd = std::min(height, end + halo);
    const qsizetype rowBytes = qsizetype(width) * 4;
    BandSlice slice;
    // A view, not a copy: kernels only read it, and the job holds pixels until the band is done.
    slice.bytes =
        QByteArray::fromRawData(pixels.constData() + sliceStart * rowBytes, (sliceEnd - sliceStart) * rowBytes);
    slice.sliceStart = sliceStart;
    slice.width = width;
    slice.height = height;
    slice.start = start;
    slice.end = end;
    return slice;
}

// What a band's job holds until it ends: the pixels its slice views (and their owner, when they
// are a view themselves) and the result it writes into, so that a run given up on while bands run can
// let go of them while its bands finish.
struct BandHold {
    QByteArray pixels;
    std::shared_ptr<const void> owner;
    QByteArray result;
};

// The bands of one run, claimed in order by its runners until none is left or the run stops
// (cancelled, or a band failed): a runner that ends a band takes the next at once, with no
// batch to wait for.
struct BandQueue {
    BandPlan plan;
    int width = 0, height = 0, halo = 0;
    std::atomic<int> next{0};
    std::atomic<bool> stopped{false};
};

// One runner on a worker; the writer's captures are copied. The runner writes each band's rows
// into the result itself, so that the first touch of the result's pages runs in parallel. It
// lets go of its hold before it answers, so that a run that waited for it finds the result its
// own again.
Task<QByteArray> runBands(BandHold hold, std::shared_ptr<BandQueue> queue, const BandWriter& writer, char* target) {
    std::function<QByteArray(QByteArray)> job = [hold = std::move(hold), queue = std::move(queue), writer,
                                                 target](QByteArray) mutable {
        const qsizetype rowBytes = qsizetype(queue->width) * 4;
        try {
            while (!queue->stopped.load()) {
                const int band = queue->next.fetch_add(1);
                if (band >= queue->plan.bandCount()) break;
                const int start = queue->plan.starts[band];
                writer(sliceOf(hold.pixels, queue->width, queue->height, queue->halo, start,
                               queue->plan.bandEnd(band, queue->height)),
                       reinterpret_cast<std::uint8_t*>(target + start * rowBytes));
            }
        } catch (...) {
            queue->stopped = true;
            hold = BandHold{};
            throw;
        }
        hold = BandHold{};
        return QByteArray();
    };
    return runIsolated(std::move(job), QByteArray(), "filter band");
}

// A kernel that answers its rows as a writer: the answer copied into the band's place, a short
// one zero-filled.
BandWriter writerOf(BandKernel kernel) {
    return [kernel = std::move(kernel)](const BandSlice& slice, std::uint8_t* into) {
        const qsizetype expected = qsizetype(slice.end - slice.start) * slice.width * 4;
        const QByteArray rows = kernel(slice);
        if (rows.size() > expected) throw std::length_error("a band kernel answered more rows than its band");
        std::memcpy(into, rows.constData(), rows.size());
        std::memset(into + rows.size(), 0, expected - rows.size());
    };
}

// Every runner awaited; the first failure rethrown once all have ended.
Task<void> awaitRunners(std::vector<Task<QByteArray>> running) {
    std::exception_ptr failure;
    for (Task<QByteArray>& band : running) {
        try {
            co_await band;
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

Task<std::optional<QByteArray>> runInBands(int height, std::function<bool()> isCancelled, int halo, QByteArray pixels,
                                           int width, BandKernel kernel, BandRunOptions options) {
    return runInBands(height, std::move(isCancelled), halo, std::move(pixels), width, writerOf(std::move(kernel)),
                      std::move(options));
}

Task<std::optional<QByteArray>> runInBands(int height, std::function<bool()> isCancelled, int halo, QByteArray pixels,
                                           int width, BandWriter writer, BandRunOptions options) {
    const qsizetype rowBytes = qsizetype(std::max(width, 0)) * 4;
    if (width <= 0 || height <= 0) co_return QByteArray(rowBytes * std::max(height, 0), '\0');
    // Every row is written by its band, so no clearing pass. A fresh buffer is advised onto huge
    // pages: it otherwise faults once per small page on first touch.
    QByteArray result = ResultBytePool::shared().take(rowBytes * height);
    char* const target = result.data();
    const int processors = options.processors > 0 ? options.processors : bandRunnerProcessors();
    const int maxBandRows =
        options.maxBandPixels > 0 ? int(std::clamp<std::int64_t>(options.maxBandPixels / width, 1, height)) : 0;
    auto queue = std::make_shared<BandQueue>();
    queue->plan = planBands(height, options.minBandRows, processors, maxBandRows);
    queue->width = width, queue->height = height, queue->halo = std::max(halo, 0);
    if (isCancelled && isCancelled()) co_return std::nullopt;
    const int runners = std::min(queue->plan.workers, queue->plan.bandCount());
    std::vector<Task<QByteArray>> running;
    running.reserve(runners);
    for (int runner = 0; runner < runners; ++runner)
        running.push_back(runBands(BandHold{pixels, options.pixelsOwner, result}, queue, writer, target));
    // A cancel does not wait for the bands being written to end: they finish on their own, and
    // no runner takes another.
    Task<bool> all = unlessCancelled(awaitRunners(std::move(running)), isCancelled);
    if (!co_await all) {
        queue->stopped = true;
        co_return std::nullopt;
    }
    co_return result;
}

QByteArray readFilterPixels(const QImage& image) {
    if (image.isNull()) throw FilterRefusal(kUnreadable);
    const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull()) throw FilterRefusal(kUnreadable);
    const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
    QByteArray bytes(rowBytes * pixels.height(), Qt::Uninitialized);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(bytes.data() + y * rowBytes, pixels.constScanLine(y), rowBytes);
    return bytes;
}

Task<QByteArray> readFilterPixelsOffThread(QImage image) {
    std::function<QByteArray()> reading = [image = std::move(image)] { return readFilterPixels(image); };
    co_return co_await runPixelJob(std::move(reading));
}

QImage imageFromFilterPixels(QByteArray bytes, int width, int height) {
    if (width <= 0 || height <= 0 || bytes.size() < qsizetype(width) * height * 4)
        return QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGBA8888_Premultiplied);
    // The image keeps its own reference to the buffer instead of a copy of it, and hands it to
    // the pool for the next result when it goes.
    auto* held = new QByteArray(std::move(bytes));
    const auto release = [](void* buffer) {
        auto* bytes = static_cast<QByteArray*>(buffer);
        ResultBytePool::shared().give(std::move(*bytes));
        delete bytes;
    };
    return QImage(reinterpret_cast<uchar*>(held->data()), width, height, qsizetype(width) * 4,
                  QImage::Format_RGBA8888_Premultiplied, release, held);
}

QByteArray viewFilterPixels(const QImage& packed) {
    if (packed.format() != QImage::Format_RGBA8888_Premultiplied ||
        packed.bytesPerLine() != qsizetype(packed.width()) * 4)
        return readFilterPixels(packed);
    return QByteArray::fromRawData(reinterpret_cast<const char*>(packed.constBits()), packed.sizeInBytes());
}

Task<QImage> runPixelateBands(QImage image, int halo, const FilterRunContext& context, BandKernel kernel,
                              int processors) {
    return runPixelateBands(std::move(image), halo, context, writerOf(std::move(kernel)), processors);
}

Task<QImage> runPixelateBands(QImage image, int halo, const FilterRunContext& context, BandWriter writer,
                              int processors) {
    if (image.isNull()) throw FilterRefusal(kUnreadable);
    // The slices are copied out of the image itself; it stays alive in this frame until the end.
    const QImage packed = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QByteArray pixels = viewFilterPixels(packed);
    const int width = image.width(), height = image.height();
    std::function<bool()> cancelled = context.isCancelled;
    // The bands view the packed image's own pixels: they hold it, in case the run ends before them.
    const BandRunOptions options{std::max(2 * halo, 32), processors, kCancellableBandPixels,
                                 std::make_shared<const QImage>(packed)};
    std::optional<QByteArray> bytes =
        co_await runInBands(height, std::move(cancelled), halo, std::move(pixels), width, std::move(writer), options);
    if (!bytes) throw FilterCancelledSignal();
    co_return imageFromFilterPixels(std::move(*bytes), width, height);
}

}  // namespace vd
