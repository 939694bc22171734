// Mosaic: every cell of a grid tied to the layer takes the mean of its premultiplied pixels.
#pragma once

#include "engine/filters/engine/cell_grid.h"
#include "engine/filters/stylize/band_filter.h"

namespace vd {

BandFilter mosaicBands(const CellGrid& grid);
Task<QImage> mosaic(QImage image, const CellGrid& grid, const FilterRunContext& context);

}  // namespace vd
