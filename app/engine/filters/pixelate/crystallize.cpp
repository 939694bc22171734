/*
 * Assigns each held pixel to its nearest seed point, sums colours by owner, then paints the band's
 * own rows with the owners' means. Two passes are needed because a mean is final only once every
 * held pixel has been added. The halo rows take part in the sums, so that a cell crossing a band's
 * edge also counts its pixels on the other side.
 */
#include "engine/filters/pixelate/crystallize.h"

#include "engine/filters/pixelate/cell_tables.h"
#include "engine/filters/stylize/stylize_common.h"

namespace vd {

namespace {

QByteArray crystallizeBand(const BandSlice& slice, const CellGrid& grid, std::int64_t seed) {
    QByteArray out = bandBuffer(slice);
    if (bandIsEmpty(slice)) return out;
    const auto [held, heldEnd] = slice.sliceRows();
    const SeedTable table = seedTableFor(grid, slice.width, held, heldEnd, seed);
    // Owners are table indices, kept for the halo rows too, so the second pass has to subtract
    // held, not the band's start.
    std::vector<std::uint32_t> owners(std::size_t(heldEnd - held) * std::size_t(slice.width));
    CellSums sums(table.xs.size());
    for (int y = held; y < heldEnd; ++y) {
        const std::int64_t row = grid.row(y);
        for (int x = 0; x < slice.width; ++x) {
            const std::int64_t col = grid.col(x);
            std::size_t best = 0;
            double nearest = INFINITY;
            // A seed in a neighbouring cell can be nearer than the pixel's own. The table's extra
            // ring keeps all nine indices valid, even at the image's left and right edges.
            for (std::int64_t dr = -1; dr <= 1; ++dr)
                for (std::int64_t dc = -1; dc <= 1; ++dc) {
                    const auto i = std::size_t(table.indexOf(col + dc, row + dr));
                    const double dx = table.xs[i] - (x + 0.5), dy = table.ys[i] - (y + 0.5);
                    const double d2 = dx * dx + dy * dy;
                    // The strict comparison gives a tie to the first seed in scan order, upper
                    // rows before lower and left before right.
                    if (d2 < nearest) nearest = d2, best = i;
                }
            owners[std::size_t(y - held) * std::size_t(slice.width) + std::size_t(x)] = std::uint32_t(best);
            sums.add(best, pixelAt(slice.bytes, slice, x, y));
        }
    }
    for (int y = slice.start; y < slice.end; ++y)
        for (int x = 0; x < slice.width; ++x)
            sums.meanInto(owners[std::size_t(y - held) * std::size_t(slice.width) + std::size_t(x)], outputAt(out, slice, x, y));
    return out;
}

}  // namespace

BandFilter crystallizeBands(const CellGrid& grid, std::int64_t seed) {
    // The halo is three cells and two rows, so a cell size of 10 holds 32 rows beyond the band.
    return {halftonePad(grid.cellSize), [=](const BandSlice& slice) { return crystallizeBand(slice, grid, seed); }};
}

Task<QImage> crystallize(QImage image, const CellGrid& grid, const FilterRunContext& context, std::int64_t seed) {
    return runBandFilter(std::move(image), context, crystallizeBands(grid, seed));
}

}  // namespace vd
