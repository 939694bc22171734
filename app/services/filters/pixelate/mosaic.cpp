#include "services/filters/pixelate/mosaic.h"

#include "services/filters/pixelate/cell_tables.h"
#include "services/filters/stylize/stylize_common.h"

#include <cstring>

namespace vd {

namespace {

QByteArray mosaicBand(const BandSlice& slice, const CellGrid& grid) {
    QByteArray out = bandBuffer(slice);
    if (bandIsEmpty(slice)) return out;
    const std::int64_t firstCol = grid.col(0), cols = grid.col(slice.width - 1) - firstCol + 1;
    std::vector<std::int64_t> colOf(std::size_t(slice.width));
    for (int x = 0; x < slice.width; ++x) colOf[std::size_t(x)] = grid.col(x) - firstCol;
    const std::int64_t firstRow = grid.row(slice.start), lastRow = grid.row(slice.end - 1);
    CellSums sums(std::size_t(cols * (lastRow - firstRow + 1)));
    const auto [held, heldEnd] = slice.sliceRows();
    for (int y = held; y < heldEnd; ++y) {
        const std::int64_t row = grid.row(y);
        if (row < firstRow || row > lastRow) continue;
        const std::int64_t base = (row - firstRow) * cols;
        const std::uint8_t* p = pixelAt(slice.bytes, slice, 0, y);
        for (int x = 0; x < slice.width; ++x) sums.add(std::size_t(base + colOf[std::size_t(x)]), p + x * 4);
    }
    // Each cell's mean once, then copied to its pixels.
    std::vector<std::uint8_t> means(sums.sums.size() / 5 * 4);
    for (std::size_t cell = 0; cell < means.size() / 4; ++cell) sums.meanInto(cell, &means[cell * 4]);
    for (int y = slice.start; y < slice.end; ++y) {
        const std::uint8_t* row = &means[std::size_t((grid.row(y) - firstRow) * cols) * 4];
        std::uint8_t* o = outputAt(out, slice, 0, y);
        for (int x = 0; x < slice.width; ++x) std::memcpy(o + x * 4, row + colOf[std::size_t(x)] * 4, 4);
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
