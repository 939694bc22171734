// Drawing calls recorded once, replayed onto any canvas or rendered into an image.
#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

namespace vd {

class Canvas;

class Picture {
  public:
    using Op = std::function<void(Canvas&)>;

    Picture() = default;
    Picture(std::shared_ptr<const std::vector<Op>> ops, QRectF cullRect) : _ops(std::move(ops)), _cullRect(cullRect) {}

    // Replays the calls on canvas under its current transform and clip; the canvas's save
    // count is the same afterwards. Once the chain of work it plays for is cancelled it stops
    // before the next call (WorkCancelled, framework/async/work_cancel.h).
    void playback(Canvas& canvas) const;
    // A width x height premultiplied RGBA image of the picture over transparent black.
    // Throws std::invalid_argument for an empty or oversized request.
    QImage toImage(int width, int height) const;
    // As toImage, played back on the render executor (two threads of its own; the bands of its
    // pixel kernels still spread over the worker pool); the awaiting coroutine resumes on its own
    // thread, which keeps running meanwhile and only receives the image. Errors are rethrown there.
    // What the picture holds is read on the render thread: recordings keep values only. The
    // playback belongs to the chain of work that asked for it: cancelled, it ends at its next call,
    // or at once while it still waits for a render thread.
    QCoro::Task<QImage> toImageAsync(int width, int height) const;

    const QRectF& cullRect() const { return _cullRect; }

  private:
    std::shared_ptr<const std::vector<Op>> _ops;
    QRectF _cullRect;
};

class PictureRecorder {
  public:
    PictureRecorder() = default;
    PictureRecorder(const PictureRecorder&) = delete;
    PictureRecorder& operator=(const PictureRecorder&) = delete;

    bool isRecording() const { return _recording; }
    // The recorded calls; the recorder can then record again.
    Picture endRecording();

  private:
    friend class Canvas;
    void begin(const QRectF& cullRect);
    void append(Picture::Op op);

    bool _recording = false;
    QRectF _cullRect;
    std::vector<Picture::Op> _ops;
};

}  // namespace vd
