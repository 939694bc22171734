// Pointillize: a soft-edged dot around every cell's seed point, in the jittered mean colour of
// the pixels under it, over a background painted with the layer's own alpha.
#pragma once

#include "engine/filters/engine/cell_grid.h"
#include "engine/filters/stylize/band_filter.h"

#include <cstdint>

namespace vd {

// background: ARGB, its alpha unused.
BandFilter pointillizeBands(std::uint32_t background, const CellGrid& grid, std::int64_t seed);
Task<QImage> pointillize(QImage image, std::uint32_t background, const CellGrid& grid, const FilterRunContext& context,
                         std::int64_t seed);

}  // namespace vd
