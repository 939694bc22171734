#include "framework/canvas/picture.h"

#include "framework/async/thread_hop.h"
#include "framework/async/work_cancel.h"
#include "framework/async/worker_pool.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/kernels/image_allocation.h"

#include <stdexcept>

namespace vd {

namespace {

constexpr int kMaxSide = 1 << 16;
// Two playbacks at once (the icon beside an export); more would only split the kernels' pool.
constexpr int kRenderThreads = 2;

// Threads of their own, not the worker pool's, so the pixel kernels a playback runs still split
// their rows across the worker pool instead of running inline; its jobs are waited for with every
// pool's before the application goes.
WorkerPool& renderExecutor() {
    static WorkerPool pool(kRenderThreads);
    return pool;
}

}  // namespace

void Picture::playback(Canvas& canvas) const {
    if (!_ops) return;
    // Read once: the ops of a cancelled render stop between two of them.
    const WorkCancelFlag cancel = currentWorkCancelFlag();
    const int count = canvas.save();
    for (const Op& op : *_ops) {
        if (workCancelled(cancel)) {
            canvas.restoreToCount(count);
            throw WorkCancelled();
        }
        op(canvas);
    }
    canvas.restoreToCount(count);
}

QImage Picture::toImage(int width, int height) const {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        std::int64_t(width) * height > kernels::kMaxImagePixels)
        throw std::invalid_argument("Picture.toImage: invalid size " + std::to_string(width) + "x" +
                                    std::to_string(height));
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull()) throw std::runtime_error("Picture.toImage: out of memory");
    image.fill(Qt::transparent);
    Canvas canvas(image);
    playback(canvas);
    return image;
}

QCoro::Task<QImage> Picture::toImageAsync(int width, int height) const {
    const Executor offThread = [](std::function<void()> work) { renderExecutor().post(std::move(work)); };
    const Picture self = *this;
    const WorkCancelFlag cancel = currentWorkCancelFlag();
    // Named, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
    OffThreadAwaiter<QImage> rasterised(offThread, [self, width, height, cancel] {
        // A playback queued behind others may be wanted no more by its turn: it ends before it
        // starts, and what it holds goes with it.
        if (workCancelled(cancel)) throw WorkCancelled();
        const WorkCancelScope scope(cancel);
        return self.toImage(width, height);
    });
    co_return co_await rasterised;
}

void PictureRecorder::begin(const QRectF& cullRect) {
    if (_recording) throw std::logic_error("PictureRecorder is already recording");
    _recording = true;
    _cullRect = cullRect;
    _ops.clear();
}

void PictureRecorder::append(Picture::Op op) {
    _ops.push_back(std::move(op));
}

Picture PictureRecorder::endRecording() {
    if (!_recording) throw std::logic_error("PictureRecorder is not recording");
    _recording = false;
    auto ops = std::make_shared<const std::vector<Picture::Op>>(std::move(_ops));
    _ops.clear();
    return Picture(std::move(ops), _cullRect);
}

}  // namespace vd
