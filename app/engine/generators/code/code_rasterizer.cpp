/*
 * Paints a symbol through the recorder at the pixel size and hands back the image.
 */
#include "engine/generators/code/code_rasterizer.h"

#include "engine/generators/code/code_symbol.h"
#include "engine/generators/generator/recorded_raster.h"

namespace vd {

RasterSize CodeRasterizer::pixelSize(QSizeF size) { return recordedRasterSize(size); }

// Symbol and style are taken by value, so they live in the coroutine frame while the lambda refers
// to them.
Task<QImage> CodeRasterizer::rasterize(std::shared_ptr<const CodeSymbol> symbol, CodeStyle style, QSizeF size) {
    co_return co_await rasterizeRecorded(recordedRasterSize(size),
                                         [&](Canvas& canvas, QSizeF pixels) { symbol->paint(canvas, pixels, style); });
}

}  // namespace vd
