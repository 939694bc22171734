/*
 * Averages premultiplied pixels over grid cells and paints each cell flat. mosaicBands wraps
 * mosaicBand with a pad taken from the cell size, and mosaic hands that to runBandFilter. Each
 * band sums the rows it holds, padding included, then writes its own rows, so a cell cut by a band
 * edge draws on pixels from beyond that edge.
 */
#include "engine/filters/pixelate/mosaic.h"

#include "engine/filters/pixelate/cell_tables.h"
#include "engine/filters/stylize/stylize_common.h"

#include <cstring>
#include <vector>

namespace vd {

namespace {

// The first pixel column of each cell that meets the image, and the width as the last end.
std::vector<int> cellStarts(const CellGrid& grid, int width) {
    // If the column changes at x = 4 and x = 8 in a width of 10, this gives 0, 4, 8, 10: three
    // cells, the last two pixels wide.
    std::vector<int> starts{0};
    for (int x = 1; x < width; ++x)
        if (grid.col(x) != grid.col(x - 1)) starts.push_back(x);
    starts.push_back(width);
    return starts;
}

// Whole-number sums a cell (R, G, B, A, pixels): exact, and faster to add than reals; the mean
// rounds half up as round(sum / count) does for these non-negative sums.
QByteArray mosaicBand(const BandSlice& slice, const CellGrid& grid) {
    QByteArray out = bandBuffer(slice);
    if (bandIsEmpty(slice)) return out;
    const std::vector<int> starts = cellStarts(grid, slice.width);
    const std::size_t cols = starts.size() - 1;
    const std::int64_t firstRow = grid.row(slice.start), lastRow = grid.row(slice.end - 1);
    // Only cell rows that the output rows touch get sums; the padding may reach into others, which
    // the loop skips.
    std::vector<std::uint64_t> sums(cols * std::size_t(lastRow - firstRow + 1) * 5, 0);
    const auto [held, heldEnd] = slice.sliceRows();
    for (int y = held; y < heldEnd; ++y) {
        const std::int64_t row = grid.row(y);
        if (row < firstRow || row > lastRow) continue;
        std::uint64_t* cell = &sums[std::size_t(row - firstRow) * cols * 5];
        const std::uint8_t* p = pixelAt(slice.bytes, slice, 0, y);
        for (std::size_t c = 0; c < cols; ++c, cell += 5) {
            std::uint32_t r = 0, g = 0, b = 0, a = 0;
            for (int x = starts[c]; x < starts[c + 1]; ++x) r += p[x * 4], g += p[x * 4 + 1], b += p[x * 4 + 2], a += p[x * 4 + 3];
            cell[0] += r, cell[1] += g, cell[2] += b, cell[3] += a;
            cell[4] += std::uint64_t(starts[c + 1] - starts[c]);
        }
    }
    std::vector<std::uint8_t> means(sums.size() / 5 * 4, 0);
    for (std::size_t cell = 0; cell < means.size() / 4; ++cell) {
        const std::uint64_t* s = &sums[cell * 5];
        if (s[4] == 0) continue;
        // Integer form of rounding half up: a sum of 5 over 2 pixels gives (10 + 2) / 4 = 3.
        for (int k = 0; k < 4; ++k) means[cell * 4 + k] = std::uint8_t((2 * s[k] + s[4]) / (2 * s[4]));
    }
    for (int y = slice.start; y < slice.end; ++y) {
        const std::uint8_t* mean = &means[std::size_t(grid.row(y) - firstRow) * cols * 4];
        std::uint8_t* o = outputAt(out, slice, 0, y);
        for (std::size_t c = 0; c < cols; ++c)
            for (int x = starts[c]; x < starts[c + 1]; ++x) std::memcpy(o + x * 4, mean + c * 4, 4);
    }
    return out;
}

}  // namespace

BandFilter mosaicBands(const CellGrid& grid) {
    return {mosaicPad(grid.cellSize), [grid](const BandSlice& slice) { return mosaicBand(slice, grid); }};
}

Task<QImage> mosaic(QImage image, const CellGrid& grid, const FilterRunContext& context) {
    return runBandFilter(std::move(image), context, mosaicBands(grid));
}

}  // namespace vd
