#include "generators/code/code_rasterizer.h"

#include "framework/canvas/canvas.h"
#include "generators/code/code_symbol.h"
#include "layers/generator/generator_bakers.h"

#include <cmath>

namespace vd {
namespace {

int rasterSide(double side) {
    const double rounded = std::round(side);
    if (!(rounded > 1)) return 1;
    return rounded < GeneratorBakers::kMaxSide ? int(rounded) : GeneratorBakers::kMaxSide;
}

}  // namespace

RasterSize CodeRasterizer::pixelSize(QSizeF size) { return {rasterSide(size.width()), rasterSide(size.height())}; }

Task<QImage> CodeRasterizer::rasterize(std::shared_ptr<const CodeSymbol> symbol, CodeStyle style, QSizeF size) {
    const RasterSize pixels = pixelSize(size);
    PictureRecorder recorder;
    {
        Canvas canvas(recorder, QRectF(0, 0, pixels.width, pixels.height));
        symbol->paint(canvas, QSizeF(pixels.width, pixels.height), style);
    }
    const Picture picture = recorder.endRecording();
    co_return co_await picture.toImageAsync(pixels.width, pixels.height);
}

}  // namespace vd
