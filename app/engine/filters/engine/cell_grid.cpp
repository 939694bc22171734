/*
 * Assigns pixels to square cells and gives each cell a repeatable jittered point. The point
 * depends only on the grid, the cell and the seed, so separate bands agree on it.
 */
#include "engine/filters/engine/cell_grid.h"

#include "engine/filters/engine/lowbias32.h"

#include <cmath>

namespace vd {

namespace {

// Mixes the second seed of a cell's y so that x and y are independent.
constexpr std::uint32_t kSecondSeed = 0x5BD1E995u;

}  // namespace

std::int64_t CellGrid::col(double x) const {
    return static_cast<std::int64_t>(std::floor((x + 0.5 - originX) / cellSize));
}

std::int64_t CellGrid::row(double y) const {
    return static_cast<std::int64_t>(std::floor((y + 0.5 - originY) / cellSize));
}

QPointF cellSeed(const CellGrid& grid, std::int64_t col, std::int64_t row, std::int64_t seed) {
    // The casts wrap modulo 2^32, so cells left of or above the origin hash too: column -1 becomes
    // 0xFFFFFFFF.
    const auto s = static_cast<std::uint32_t>(seed);
    const auto r = static_cast<std::uint32_t>(row);
    const auto c = static_cast<std::uint32_t>(col);
    const double hx = hashFraction(lowbias32Chain(s, r, c));
    const double hy = hashFraction(lowbias32Chain(s ^ kSecondSeed, r, c));
    return {grid.originX + (double(col) + 0.1 + hx * 0.8) * grid.cellSize,
            grid.originY + (double(row) + 0.1 + hy * 0.8) * grid.cellSize};
}

}  // namespace vd
