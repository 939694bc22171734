// Bakes a code symbol into an image: records its painting at the pixel size and converts the
// picture.
#pragma once

#include "framework/async/task.h"
#include "engine/generators/code/code_style.h"
#include "layers/generator/generator_raster_size.h"

#include <QImage>
#include <QSizeF>

#include <memory>

namespace vd {

class CodeSymbol;

class CodeRasterizer {
  public:
    // Each side rounded and clamped to 1 … 16384.
    static RasterSize pixelSize(QSizeF size);
    static Task<QImage> rasterize(std::shared_ptr<const CodeSymbol> symbol, CodeStyle style, QSizeF size);
};

}  // namespace vd
