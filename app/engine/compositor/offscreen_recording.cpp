/*
 * Splits an offscreen layer into two halves: recording a painter's calls into a Picture, and later
 * playing that Picture into a freshly cleared image. The scale is recorded inside the picture, so
 * playback applies none of its own.
 */
#include "engine/compositor/offscreen_recording.h"

#include "framework/canvas/canvas.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vd {

Picture recordOffscreen(QSize pixels, double scale, const CanvasPainter& painter) {
    PictureRecorder recorder;
    {
        // The inner block destroys the canvas before endRecording() takes the picture.
        Canvas canvas(recorder, QRectF(QPointF(0, 0), QSizeF(pixels)));
        if (scale != 1) canvas.scale(scale);
        painter(canvas);
    }
    return recorder.endRecording();
}

QImage transparentOffscreen(QSize pixels) {
    // Widening to 64 bits first keeps the product from overflowing int. 16384 x 16384 is exactly
    // 2^28 and passes; one more row throws.
    if (std::int64_t(pixels.width()) * std::int64_t(pixels.height()) > (std::int64_t(1) << 28))
        throw std::runtime_error("An offscreen layer of " + std::to_string(pixels.width()) + " x " +
                                 std::to_string(pixels.height()) + " pixels is too large");
    QImage image(pixels, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull()) throw std::runtime_error("Out of memory for an offscreen layer");
    image.fill(Qt::transparent);
    return image;
}

QImage rasterOffscreen(QSize pixels, const Picture& picture) {
    QImage image = transparentOffscreen(pixels);
    Canvas canvas(image);
    picture.playback(canvas);
    return image;
}

}  // namespace vd
