#include "engine/filters/engine/filter_engine_support.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "framework/canvas/picture.h"

#include "engine/filters/engine/pixel_job.h"
#include "engine/filters/model/filter_run_context.h"

namespace vd {

QImage copyImage(const QImage& image) {
    QImage copy = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    copy.detach();
    return copy;
}

Task<void> ensureShaderReady(std::function<bool()> isReady, std::function<void()> preload) {
    try {
        preload();
    } catch (const std::exception&) {
        // The wrapper is now loaded or marked failed; the test below decides.
    }
    if (!isReady()) throw FilterRefusal("This filter could not start - try again");
    co_return;
}

Task<QImage> runPixelProgram(const Shader& shader, int width, int height) {
    PictureRecorder recorder;
    {
        Canvas canvas(recorder, QRectF(0, 0, width, height));
        Paint paint;
        paint.shader = shader;
        paint.antiAlias = false;
        canvas.drawRect(QRectF(0, 0, width, height), paint);
    }
    const Picture picture = recorder.endRecording();
    std::function<QImage()> drawing = [picture, width, height] { return picture.toImage(width, height); };
    co_return co_await runPixelJob(std::move(drawing));
}

}  // namespace vd
