/*
 * Builds the table of seed points that a band's nearest-seed search reads, and turns a cell's
 * running sums into its mean colour.
 */
#include "engine/filters/pixelate/cell_tables.h"

#include <cmath>

namespace vd {

SeedTable seedTableFor(const CellGrid& grid, int width, int firstRow, int endRow, std::int64_t seed) {
    SeedTable table;
    // The extra ring lets a search look one cell to each side without a bounds check. Grid columns
    // 0 to 9 give firstCol -1 and cols 12, which covers -1 to 10.
    table.firstCol = grid.col(0) - 1;
    table.firstRow = grid.row(firstRow) - 1;
    table.cols = grid.col(width - 1) + 1 - table.firstCol + 1;
    table.rows = grid.row(endRow - 1) + 1 - table.firstRow + 1;
    table.xs.resize(std::size_t(table.cols * table.rows));
    table.ys.resize(table.xs.size());
    std::size_t i = 0;
    for (std::int64_t r = 0; r < table.rows; ++r)
        for (std::int64_t c = 0; c < table.cols; ++c, ++i) {
            const QPointF p = cellSeed(grid, table.firstCol + c, table.firstRow + r, seed);
            table.xs[i] = p.x();
            table.ys[i] = p.y();
        }
    return table;
}

void CellSums::meanInto(std::size_t cell, std::uint8_t* out) const {
    const double* s = &sums[cell * 5];
    for (int c = 0; c < 4; ++c) out[c] = s[4] > 0 ? std::uint8_t(std::lround(s[c] / s[4])) : 0;
}

}  // namespace vd
