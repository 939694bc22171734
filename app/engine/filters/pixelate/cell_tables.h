// What the cell filters share: the jittered seed point of every cell around a band's rows, the
// colour sums of cells, and the halos that keep every cell a band touches whole.
#pragma once

#include "engine/filters/engine/cell_grid.h"
#include "engine/filters/engine/lowbias32.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vd {

struct SeedTable {
    std::int64_t firstCol = 0;
    std::int64_t firstRow = 0;
    std::int64_t cols = 0;
    std::int64_t rows = 0;
    std::vector<double> xs;  // row by row
    std::vector<double> ys;

    std::int64_t indexOf(std::int64_t col, std::int64_t row) const { return (row - firstRow) * cols + (col - firstCol); }
};

// Covers the cells of the held rows firstRow..endRow - 1 across the whole width, and one ring more.
SeedTable seedTableFor(const CellGrid& grid, int width, int firstRow, int endRow, std::int64_t seed);

// Five sums a cell: R, G, B, A (premultiplied bytes) and the pixels added.
struct CellSums {
    std::vector<double> sums;

    explicit CellSums(std::size_t cells) : sums(cells * 5, 0.0) {}
    void add(std::size_t cell, const std::uint8_t* pixel) {
        double* s = &sums[cell * 5];
        for (int c = 0; c < 4; ++c) s[c] += pixel[c];
        s[4] += 1;
    }
    // The cell's mean, each channel rounded to nearest; zero for an empty cell.
    void meanInto(std::size_t cell, std::uint8_t* out) const;
};

// lowbias32(a xor b), a negative b entering as its 32-bit two's complement.
inline std::uint32_t hashWith(std::uint32_t a, std::int64_t b) { return lowbias32(a ^ std::uint32_t(b)); }

inline int halftonePad(double cell) { return int(std::min(1e6, std::ceil(3 * cell) + 2)); }
inline int mosaicPad(double cell) { return int(std::min(1e6, std::ceil(cell) + 2)); }

}  // namespace vd
