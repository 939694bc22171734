#include "generators/corner_art/corner_art_rasterizer.h"

#include "framework/canvas/canvas.h"
#include "layers/generator/generator_bakers.h"

#include <cmath>

namespace vd {
namespace {

int rasterSide(double side) {
    const double rounded = std::round(side);
    if (!(rounded > 1)) return 1;
    return rounded < GeneratorBakers::kMaxSide ? static_cast<int>(rounded) : GeneratorBakers::kMaxSide;
}

}  // namespace

RasterSize CornerArtRasterizer::pixelSize(double width, double height) {
    return {rasterSide(width), rasterSide(height)};
}

Task<QImage> CornerArtRasterizer::rasterize(std::shared_ptr<const CornerArt> kind, ParamValues art, ArtStyle style,
                                            int64_t seed, QSizeF size) {
    const RasterSize pixels = pixelSize(size.width(), size.height());
    PictureRecorder recorder;
    {
        Canvas canvas(recorder, QRectF(0, 0, pixels.width, pixels.height));
        kind->paint(canvas, QSizeF(pixels.width, pixels.height), art, style, seed);
    }
    const Picture picture = recorder.endRecording();
    co_return co_await picture.toImageAsync(pixels.width, pixels.height);
}

}  // namespace vd
