/*
 * Paints overlapping dots, one for each grid cell's seed point. pointillizeBand first sums the
 * pixels under every dot, has discColours turn the sums into jittered premultiplied colours, then
 * blends the dots over the background in a hashed order. Hashes use the seed with absolute cell
 * rows and columns, so neighbouring bands agree on a dot's jitter and its place in that order. All
 * three passes share the cell indices of one SeedTable.
 */
#include "engine/filters/pixelate/pointillize.h"

#include "engine/filters/engine/lowbias32.h"
#include "engine/filters/pixelate/cell_tables.h"
#include "engine/filters/stylize/stylize_common.h"

#include <array>
#include <utility>
#include <vector>

namespace vd {

namespace {

// Above half the side, so dots of neighbouring cells can overlap and need a painting order.
constexpr double kRadius = 0.68;  // of the cell side
// Separate constants keep the tone, jitter and order hashes apart although they start from the
// same seed.
constexpr std::uint32_t kToneSeed = 0x7A3F12C5u, kJitterSeed = 0x51ED270Bu, kOrderSeed = 0x3C6EF372u;

std::uint32_t cellHash(std::uint32_t base, std::int64_t row, std::int64_t col) { return hashWith(hashWith(base, row), col); }

// A factor around 1: for a hash fraction in 0..1, a spread of 0.24 gives 0.88 to 1.12.
double centred(std::uint32_t hash, double spread) { return (hashFraction(hash) - 0.5) * spread + 1; }

// Returns one premultiplied colour a cell, 0 to 255. A cell that gathered no pixels, or only
// transparent ones, keeps four zeros, which also avoids dividing by zero; its dot then paints
// transparency.
std::vector<std::array<double, 4>> discColours(const SeedTable& table, const CellSums& sums, std::int64_t seed) {
    // Only the low 32 bits of the seed count, so seeds that differ by a multiple of 2^32 give the
    // same jitter.
    const auto s = std::uint32_t(seed);
    const std::uint32_t tone = lowbias32(s ^ kToneSeed);
    std::uint32_t jitter[3];
    for (std::uint32_t k = 0; k < 3; ++k) jitter[k] = lowbias32(s ^ (kJitterSeed + k));
    std::vector<std::array<double, 4>> colours(table.xs.size(), std::array<double, 4>{});
    for (std::int64_t r = 0; r < table.rows; ++r)
        for (std::int64_t c = 0; c < table.cols; ++c) {
            const std::size_t i = std::size_t(r * table.cols + c);
            const double* cell = &sums.sums[i * 5];
            if (!(cell[4] > 0)) continue;
            const double m = cell[3] / cell[4];
            if (m <= 0) continue;
            const std::int64_t row = table.firstRow + r, col = table.firstCol + c;
            // One tone factor shared by the three channels shifts the brightness; the separate
            // factor for each channel below shifts the hue.
            const double t = centred(cellHash(tone, row, col), 0.24);
            for (int k = 0; k < 3; ++k) {
                const double j = centred(cellHash(jitter[k], row, col), 0.16);
                // Jitter acts on the unpremultiplied colour, and the clamp keeps the result within
                // alpha once it is multiplied back. A mean of 64 under a mean alpha of 128 is
                // 127.5 here; with both factors at 1 it returns to 64.
                const double v = std::clamp(cell[k] / cell[4] * 255 / m * j * t, 0.0, 255.0);
                colours[i][k] = v * m / 255;
            }
            colours[i][3] = m;
        }
    return colours;
}

struct Candidate {
    std::size_t cell;
    double coverage;
    std::uint32_t order;
};

QByteArray pointillizeBand(const BandSlice& slice, const CellGrid& grid, std::int64_t seed, std::uint32_t background) {
    QByteArray out = bandBuffer(slice);
    if (bandIsEmpty(slice)) return out;
    // Named apart: clang 14 lets no lambda capture a structured binding.
    const auto [firstRow, endRow] = slice.sliceRows();
    const int held = firstRow, heldEnd = endRow;
    const SeedTable table = seedTableFor(grid, slice.width, held, heldEnd, seed);
    const double r = kRadius * grid.cellSize;
    // Each column's and row's cell, found once.
    std::vector<std::int64_t> columns(std::size_t(slice.width));
    for (int x = 0; x < slice.width; ++x) columns[std::size_t(x)] = grid.col(x);
    std::vector<std::int64_t> rows(std::size_t(heldEnd - held));
    for (int y = held; y < heldEnd; ++y) rows[std::size_t(y - held)] = grid.row(y);
    // Visits the pixel's own cell and its eight neighbours, with the squared distance from the
    // pixel centre to each seed. The table must therefore reach one cell beyond the held pixels on
    // every side.
    const auto around = [&](int x, int y, auto visit) {
        const std::int64_t col = columns[std::size_t(x)], row = rows[std::size_t(y - held)];
        for (std::int64_t dr = -1; dr <= 1; ++dr)
            for (std::int64_t dc = -1; dc <= 1; ++dc) {
                const auto i = std::size_t(table.indexOf(col + dc, row + dr));
                const double dx = table.xs[i] - (x + 0.5), dy = table.ys[i] - (y + 0.5);
                visit(i, dx * dx + dy * dy, row + dr, col + dc);
            }
    };
    CellSums sums(table.xs.size());
    for (int y = held; y < heldEnd; ++y)
        for (int x = 0; x < slice.width; ++x)
            around(x, y, [&](std::size_t i, double d2, std::int64_t, std::int64_t) {
                // A hard edge decides which pixels count, and a pixel under several dots adds to
                // each of them. Held rows outside the band count too, so a dot that crosses the
                // band's edge sees its pixels there.
                if (d2 < r * r) sums.add(i, pixelAt(slice.bytes, slice, x, y));
            });
    const std::vector<std::array<double, 4>> dots = discColours(table, sums, seed);
    // Each cell's place in the painting order, hashed once for every pixel that reads it.
    const std::uint32_t base = lowbias32(std::uint32_t(seed) ^ kOrderSeed);
    std::vector<std::uint32_t> orders(table.xs.size());
    for (std::int64_t r = 0; r < table.rows; ++r)
        for (std::int64_t c = 0; c < table.cols; ++c)
            orders[std::size_t(r * table.cols + c)] = cellHash(base, table.firstRow + r, table.firstCol + c);
    const double backdrop[3] = {double((background >> 16) & 0xFF), double((background >> 8) & 0xFF), double(background & 0xFF)};
    std::vector<Candidate> candidates;
    for (int y = slice.start; y < slice.end; ++y)
        for (int x = 0; x < slice.width; ++x) {
            candidates.clear();
            around(x, y, [&](std::size_t i, double d2, std::int64_t, std::int64_t) {
                // Coverage falls from 1 to 0 over one pixel across the rim. With r = 6.8, a
                // distance of 6.3 gives 1, 6.5 gives 0.8, and 7.3 gives 0 and is left out.
                const double c = r - std::sqrt(d2) + 0.5;
                if (c > 0) candidates.push_back({i, std::min(c, 1.0), orders[i]});
            });
            // Insertion sort, stable as the few candidates need.
            for (std::size_t k = 1; k < candidates.size(); ++k)
                for (std::size_t j = k; j > 0 && candidates[j].order < candidates[j - 1].order; --j)
                    std::swap(candidates[j], candidates[j - 1]);
            // The background takes the source pixel's alpha, so it stays premultiplied and adds
            // nothing where the layer is transparent.
            const double a = pixelAt(slice.bytes, slice, x, y)[3];
            double v[4] = {backdrop[0] * a / 255, backdrop[1] * a / 255, backdrop[2] * a / 255, a};
            // Each dot is mixed over what lies beneath by its coverage, alpha included, so the
            // candidate with the highest order ends on top.
            for (const Candidate& c : candidates)
                for (int k = 0; k < 4; ++k) v[k] += (dots[c.cell][k] - v[k]) * c.coverage;
            std::uint8_t* o = outputAt(out, slice, x, y);
            // Alpha is rounded first because the colour channels are capped by the stored byte;
            // rounding them apart could leave a colour above its alpha, which premultiplied pixels
            // must not have.
            o[3] = std::uint8_t(std::lround(std::clamp(v[3], 0.0, 255.0)));
            for (int k = 0; k < 3; ++k) o[k] = std::uint8_t(std::min<long>(std::lround(std::max(v[k], 0.0)), o[3]));
        }
    return out;
}

}  // namespace

BandFilter pointillizeBands(std::uint32_t background, const CellGrid& grid, std::int64_t seed) {
    return {halftonePad(grid.cellSize),
            [=](const BandSlice& slice) { return pointillizeBand(slice, grid, seed, background); }};
}

Task<QImage> pointillize(QImage image, std::uint32_t background, const CellGrid& grid, const FilterRunContext& context,
                         std::int64_t seed) {
    return runBandFilter(std::move(image), context, pointillizeBands(background, grid, seed));
}

}  // namespace vd
