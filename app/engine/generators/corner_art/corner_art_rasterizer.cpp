/*
 * Bakes a corner art by handing its paint call to the shared recorder at the clamped pixel size.
 */
#include "engine/generators/corner_art/corner_art_rasterizer.h"

#include "engine/generators/generator/recorded_raster.h"

namespace vd {

RasterSize CornerArtRasterizer::pixelSize(double width, double height) {
    return recordedRasterSize(QSizeF(width, height));
}

Task<QImage> CornerArtRasterizer::rasterize(std::shared_ptr<const CornerArt> kind, ParamValues art, ArtStyle style,
                                            int64_t seed, QSizeF size) {
    // The lambda's references stay valid across the await because the parameters were taken by
    // value into the coroutine's frame.
    co_return co_await rasterizeRecorded(recordedRasterSize(size), [&](Canvas& canvas, QSizeF pixels) {
        kind->paint(canvas, pixels, art, style, seed);
    });
}

}  // namespace vd
