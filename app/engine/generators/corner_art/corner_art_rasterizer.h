// Bakes a corner art into an image: the art is recorded into a picture on the calling thread
// and the picture is turned into pixels off it.
#pragma once

#include "framework/async/task.h"
#include "engine/generators/corner_art/corner_art.h"
#include "layers/generator/generator_raster_size.h"

#include <QImage>

#include <memory>

namespace vd {

class CornerArtRasterizer {
  public:
    // Each side rounded (halves away from zero) and clamped to 1..16384; NaN gives 1.
    static RasterSize pixelSize(double width, double height);

    // A transparent premultiplied image of pixelSize(size) with the art painted over it. The
    // art's errors fail the task.
    static Task<QImage> rasterize(std::shared_ptr<const CornerArt> kind, ParamValues art, ArtStyle style, int64_t seed,
                                  QSizeF size);
};

}  // namespace vd
