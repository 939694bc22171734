// Crystallize: Voronoi cells around one jittered seed point a grid cell, each in its mean colour.
#pragma once

#include "engine/filters/engine/cell_grid.h"
#include "engine/filters/stylize/band_filter.h"

#include <cstdint>

namespace vd {

BandFilter crystallizeBands(const CellGrid& grid, std::int64_t seed);
Task<QImage> crystallize(QImage image, const CellGrid& grid, const FilterRunContext& context, std::int64_t seed);

}  // namespace vd
