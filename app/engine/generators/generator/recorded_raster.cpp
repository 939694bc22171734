/*
 * Records a drawing into a picture, then awaits its conversion to an image.
 */
#include "engine/generators/generator/recorded_raster.h"

#include "framework/canvas/canvas.h"
#include "layers/generator/generator_bakers.h"

#include <cmath>

namespace vd {
namespace {

int rasterSide(double side) {
    const double rounded = std::round(side);
    // Written as a negation so that NaN also gives 1. The comparisons come before the cast, which
    // is undefined for doubles outside int's range.
    if (!(rounded > 1)) return 1;
    return rounded < GeneratorBakers::kMaxSide ? static_cast<int>(rounded) : GeneratorBakers::kMaxSide;
}

}  // namespace

RasterSize recordedRasterSize(QSizeF size) {
    return {rasterSide(size.width()), rasterSide(size.height())};
}

// paint is held by reference, so the callable must live until the task has run it.
Task<QImage> rasterizeRecorded(RasterSize pixels, const std::function<void(Canvas&, QSizeF)>& paint) {
    PictureRecorder recorder;
    {
        // The inner scope destroys the canvas before the recording is ended.
        Canvas canvas(recorder, QRectF(0, 0, pixels.width, pixels.height));
        paint(canvas, QSizeF(pixels.width, pixels.height));
    }
    const Picture picture = recorder.endRecording();
    co_return co_await picture.toImageAsync(pixels.width, pixels.height);
}

}  // namespace vd
