// Tiles: square tiles on a grid tied to the layer, each moved by a seeded offset of up to a share
// of its side, over a background of colour, transparency, the inverse or the picture itself.
#pragma once

#include "engine/filters/engine/cell_grid.h"
#include "engine/filters/stylize/band_filter.h"

#include <cstdint>

namespace vd {

enum class TilesFill { color, transparent, inverse, unaltered };

// color: ARGB, its alpha unused; maxOffset: the largest move as a fraction of the tile side.
BandFilter tilesBands(std::uint32_t color, TilesFill fill, const CellGrid& grid, std::int64_t seed, double maxOffset);
Task<QImage> tiles(QImage image, std::uint32_t color, TilesFill fill, const CellGrid& grid,
                   const FilterRunContext& context, std::int64_t seed, double maxOffset);

}  // namespace vd
