#include "services/filters/pixelate/mosaic.h"

#include "services/filters/pixelate/cell_tables.h"
#include "services/filters/stylize/stylize_common.h"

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
        for (int x = 0; x < slice.width; ++x) sums.add(std::size_t(base + colOf[std::size_t(x)]), pixelAt(slice.bytes, slice, x, y));
    }
    for (int y = slice.start; y < slice.end; ++y) {
        const std::int64_t base = (grid.row(y) - firstRow) * cols;
        for (int x = 0; x < slice.width; ++x) sums.meanInto(std::size_t(base + colOf[std::size_t(x)]), outputAt(out, slice, x, y));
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
