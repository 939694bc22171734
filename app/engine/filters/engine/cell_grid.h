// The square cell grid on which cell filters place their cells and jittered seed points. Cells
// are anchored at the layer content's origin inside the filter image, so padding never moves
// them and bands meet without seams.
#pragma once

#include <QPointF>

#include <cstdint>

namespace vd {

struct CellGrid {
    double originX = 0;
    double originY = 0;
    double cellSize = 1;  // never below 1 as the declarations build it

    // The cell of pixel column x (row y), judged at the pixel centre; signed.
    std::int64_t col(double x) const;
    std::int64_t row(double y) const;
};

// The seed point of a cell, in image pixels: inside the cell, at least a tenth of the side from
// its edges, the same for the same seed, column and row whatever asks for it.
QPointF cellSeed(const CellGrid& grid, std::int64_t col, std::int64_t row, std::int64_t seed);

}  // namespace vd
