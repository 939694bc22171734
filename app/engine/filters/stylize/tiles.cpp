/*
 * Cuts the picture into grid cells and copies each one, shifted by a hashed offset, over a
 * prepared background. tilesBands works out the halo and captures the setup by value; for each
 * band, tilesBand fills the background first and then draws the tiles that could reach the band.
 * Bands are computed separately, so a tile's edges and offset depend only on the setup and its
 * grid indices, which makes the parts of a tile meet across a band border.
 */
#include "engine/filters/stylize/tiles.h"

#include "engine/filters/engine/lowbias32.h"
#include "engine/filters/engine/straight_color.h"
#include "engine/filters/stylize/stylize_common.h"

#include <cstring>

namespace vd {

namespace {

// Separates the vertical hash from the horizontal one. With equal seeds dx would equal dy, and
// tiles would move only along one diagonal.
constexpr std::uint32_t kVerticalSeed = 0x2545F491u;

struct TilesSetup {
    std::uint32_t color;
    TilesFill fill;
    CellGrid grid;
    std::int64_t seed;
    double maxOffset;
};

void fillBackground(const TilesSetup& s, const BandSlice& slice, QByteArray& out) {
    const std::uint8_t fillColour[3] = {std::uint8_t(s.color >> 16), std::uint8_t(s.color >> 8), std::uint8_t(s.color)};
    for (int y = slice.start; y < slice.end; ++y)
        for (int x = 0; x < slice.width; ++x) {
            const std::uint8_t* p = pixelAt(slice.bytes, slice, x, y);
            std::uint8_t* o = outputAt(out, slice, x, y);
            const std::uint8_t a = p[3];
            switch (s.fill) {
            case TilesFill::color:
                for (int c = 0; c < 3; ++c) o[c] = toPremultiplied(fillColour[c], a);
                o[3] = a;
                break;
            // bandBuffer has already zeroed the output, which is transparent black.
            case TilesFill::transparent: break;
            case TilesFill::inverse:
                // Inverts in premultiplied form, where full intensity is the alpha: alpha 128 and
                // channel 50 give 78. The lower limit of 0 covers a channel larger than its alpha.
                for (int c = 0; c < 3; ++c) o[c] = std::uint8_t(std::max(0, a - p[c]));
                o[3] = a;
                break;
            case TilesFill::unaltered: std::memcpy(o, p, 4); break;
            }
        }
}

// The first pixel of tile index i along an axis: the one whose centre it holds.
int tileEdge(std::int64_t i, double side, double origin) { return int(std::ceil(double(i) * side + origin - 0.5)); }

// Maps the hash from 0..1 to -reach..reach and rounds to whole pixels: a hash of 0.9 with a reach
// of 5 gives 0.8 * 5 = 4.
int moveOf(std::uint32_t seedWord, std::int64_t row, std::int64_t col, double reach) {
    const double h = hashFraction(lowbias32Chain(seedWord, std::uint32_t(row), std::uint32_t(col)));
    return int(std::lround((h * 2 - 1) * reach));
}

// Reads from the slice, halo rows included, and never from out, so overlapping tiles do not pick
// up each other's pixels. Pixels that land outside the band or the image are dropped. Where tiles
// overlap, the one drawn later wins, so the drawing order must be the same in each band.
void drawTile(const BandSlice& slice, QByteArray& out, int left, int right, int top, int bottom, int dx, int dy) {
    const auto [first, end] = slice.sliceRows();
    for (int y = std::max(top, first); y < std::min(bottom, end); ++y) {
        const int ty = y + dy;
        if (ty < slice.start || ty >= slice.end) continue;
        for (int x = std::max(left, 0); x < std::min(right, slice.width); ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= slice.width) continue;
            std::memcpy(outputAt(out, slice, tx, ty), pixelAt(slice.bytes, slice, x, y), 4);
        }
    }
}

QByteArray tilesBand(const TilesSetup& s, const BandSlice& slice) {
    QByteArray out = bandBuffer(slice);
    if (bandIsEmpty(slice)) return out;
    fillBackground(s, slice, out);
    const double side = s.grid.cellSize, reach = s.maxOffset * side;
    const int m = int(std::ceil(reach));
    const auto [first, end] = slice.sliceRows();
    // A tile moves at most m rows, so sources up to m rows beyond the band can land in it. The
    // extra index on each side allows for edges that tileEdge rounds.
    const std::int64_t rowFrom = s.grid.row(std::max(first, slice.start - m - 1)) - 1;
    const std::int64_t rowTo = s.grid.row(std::min(end - 1, slice.end + m)) + 1;
    const std::int64_t colFrom = s.grid.col(0) - 1, colTo = s.grid.col(slice.width - 1) + 1;
    const std::uint32_t xSeed = std::uint32_t(s.seed), ySeed = std::uint32_t(s.seed) ^ kVerticalSeed;
    for (std::int64_t i = rowFrom; i <= rowTo; ++i) {
        const int top = tileEdge(i, side, s.grid.originY), bottom = tileEdge(i + 1, side, s.grid.originY);
        for (std::int64_t j = colFrom; j <= colTo; ++j)
            drawTile(slice, out, tileEdge(j, side, s.grid.originX), tileEdge(j + 1, side, s.grid.originX), top, bottom,
                     moveOf(xSeed, i, j, reach), moveOf(ySeed, i, j, reach));
    }
    return out;
}

}  // namespace

BandFilter tilesBands(std::uint32_t color, TilesFill fill, const CellGrid& grid, std::int64_t seed, double maxOffset) {
    const TilesSetup setup{color, fill, grid, seed, maxOffset};
    // Room for a whole tile plus its largest move: side 20 and maxOffset 0.5 give 30 + 2 = 32
    // rows. The cap keeps the conversion to int in range for huge tiles.
    const double halo = std::ceil(grid.cellSize * (1 + maxOffset)) + 2;
    return {int(std::min(halo, 1e6)), [setup](const BandSlice& slice) { return tilesBand(setup, slice); }};
}

Task<QImage> tiles(QImage image, std::uint32_t color, TilesFill fill, const CellGrid& grid,
                   const FilterRunContext& context, std::int64_t seed, double maxOffset) {
    return runBandFilter(std::move(image), context, tilesBands(color, fill, grid, seed, maxOffset));
}

}  // namespace vd
