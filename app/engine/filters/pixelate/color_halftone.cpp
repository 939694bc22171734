/*
 * Draws each colour channel as soft-edged dots on a rotated grid, one channel at a time, into a
 * buffer whose alpha has been filled first. For each channel, screenChannel sums the held rows
 * into screen cells, turns each cell's mean into a dot radius, then gives each of the band's own
 * pixels the strongest coverage among the nearby dots. The held rows reach beyond the band so that
 * cells crossing its edge are summed from the pixels on both sides.
 */
#include "engine/filters/pixelate/color_halftone.h"

#include "engine/filters/pixelate/cell_tables.h"
#include "engine/filters/stylize/stylize_common.h"

#include <numbers>
#include <vector>

namespace vd {

namespace {

// A grid turned about the point ox, oy, with square cells of side c. u and v give an image point's
// position along the grid's two axes, so dividing by c and rounding down gives its cell.
struct Screen {
    double cos, sin, ox, oy, c;
    double u(double px, double py) const { return (px - ox) * cos + (py - oy) * sin; }
    double v(double px, double py) const { return -(px - ox) * sin + (py - oy) * cos; }
};

// The channel's and alpha's byte sums over the screen cells that cover the held rows.
struct CellTable {
    std::int64_t firstCol = 0, firstRow = 0, cols = 0, rows = 0;
    std::vector<double> channel, alpha;

    // Returns -1 outside the table, which callers must test before using the result as an index.
    std::int64_t index(std::int64_t col, std::int64_t row) const {
        if (col < firstCol || row < firstRow || col >= firstCol + cols || row >= firstRow + rows) return -1;
        return (row - firstRow) * cols + (col - firstCol);
    }
};

CellTable tableFor(const Screen& s, const BandSlice& slice, int held, int heldEnd) {
    const double corners[4][2] = {{0, double(held)}, {double(slice.width), double(held)}, {0, double(heldEnd)},
                                  {double(slice.width), double(heldEnd)}};
    // The extremes of a rotated rectangle lie at its corners, so four points are enough to bound u
    // and v.
    double uMin = INFINITY, uMax = -INFINITY, vMin = INFINITY, vMax = -INFINITY;
    for (const auto& p : corners) {
        uMin = std::min(uMin, s.u(p[0], p[1])), uMax = std::max(uMax, s.u(p[0], p[1]));
        vMin = std::min(vMin, s.v(p[0], p[1])), vMax = std::max(vMax, s.v(p[0], p[1]));
    }
    CellTable t;
    t.firstCol = std::int64_t(std::floor(uMin / s.c)) - 1;
    t.firstRow = std::int64_t(std::floor(vMin / s.c)) - 1;
    // The 3 counts the last cell itself and one extra on each side: cells 2 to 7 give firstCol 1
    // and cols 8, which covers 1 to 8.
    t.cols = std::int64_t(std::floor(uMax / s.c)) - std::int64_t(std::floor(uMin / s.c)) + 3;
    t.rows = std::int64_t(std::floor(vMax / s.c)) - std::int64_t(std::floor(vMin / s.c)) + 3;
    t.channel.assign(std::size_t(t.cols * t.rows), 0.0);
    t.alpha.assign(t.channel.size(), 0.0);
    return t;
}

// Radians of an angle taken modulo a full turn first, so that whole turns give the same screen.
double screenRadians(double degrees) {
    // fmod keeps the sign, so -45 stays -45 here and becomes 315 below.
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0) turn += 360;
    return turn * std::numbers::pi / 180;
}

// The share of a square cell that its inscribed circle covers, about 0.785; a larger dot runs over
// the cell's sides.
constexpr double kInscribed = std::numbers::pi / 4;

// Up to the inscribed circle the dot's area is exactly the share m of the cell. Beyond it the
// radius grows linearly to 0.7072 c + 0.5, just past the cell's corner, so that a full channel
// leaves no gaps. With c = 10, m = 0.5 gives about 3.99 and m = 1 gives 7.572; both branches meet
// at 5.
double dotRadius(double m, double c) {
    if (m <= kInscribed) return std::sqrt(m / std::numbers::pi) * c;
    return (m - kInscribed) / (1 - kInscribed) * ((0.7072 - 0.5) * c + 0.5) + 0.5 * c;
}

void screenChannel(const BandSlice& slice, const Screen& s, int k, QByteArray& out) {
    const auto [held, heldEnd] = slice.sliceRows();
    CellTable t = tableFor(s, slice, held, heldEnd);
    const auto cellOf = [&](double px, double py) {
        return std::pair{std::int64_t(std::floor(s.u(px, py) / s.c)), std::int64_t(std::floor(s.v(px, py) / s.c))};
    };
    for (int y = held; y < heldEnd; ++y)
        for (int x = 0; x < slice.width; ++x) {
            const auto [col, row] = cellOf(x + 0.5, y + 0.5);
            const std::int64_t i = t.index(col, row);
            if (i < 0) continue;
            const std::uint8_t* p = pixelAt(slice.bytes, slice, x, y);
            t.channel[std::size_t(i)] += p[k];
            t.alpha[std::size_t(i)] += p[3];
        }
    // Each cell's mean and dot radius, worked once for every pixel that reads it; no dot where
    // the cell is empty or dark.
    std::vector<double> radii(t.channel.size(), -1);
    for (std::size_t i = 0; i < radii.size(); ++i) {
        if (!(t.alpha[i] > 0)) continue;
        // Dividing by the alpha sum and not by the pixel count weights the mean by opacity, so
        // transparent pixels do not darken the dot.
        const double m = t.channel[i] / t.alpha[i];
        if (m > 0) radii[i] = dotRadius(m, s.c);
    }
    for (int y = slice.start; y < slice.end; ++y)
        for (int x = 0; x < slice.width; ++x) {
            const double pu = s.u(x + 0.5, y + 0.5), pv = s.v(x + 0.5, y + 0.5);
            const std::int64_t col = std::int64_t(std::floor(pu / s.c)), row = std::int64_t(std::floor(pv / s.c));
            double p = 0;
            // Large dots spill into neighbouring cells, so the surrounding cells are tried as
            // well. Once p reaches 1 no further dot can raise it, and the remaining rows are
            // skipped.
            for (std::int64_t dr = -1; dr <= 1 && p < 1; ++dr)
                for (std::int64_t dc = -1; dc <= 1; ++dc) {
                    const std::int64_t i = t.index(col + dc, row + dr);
                    if (i < 0) continue;
                    const double r = radii[std::size_t(i)];
                    if (r < 0) continue;
                    const double du = pu - (double(col + dc) + 0.5) * s.c, dv = pv - (double(row + dr) + 0.5) * s.c;
                    // A dot whose edge lies clearly short of what the pixel has cannot raise it:
                    // the exact distance is needed only near the edge.
                    const double reach = r + 0.5 - p;
                    // The small slack keeps rounding in the squared comparison from dropping a dot
                    // that the exact distance would still count.
                    if (!(reach > 0) || du * du + dv * dv > reach * reach * (1 + 1e-9) + 1e-9) continue;
                    // The edge is a ramp one pixel wide: coverage is 0.5 on the dot's radius, 1
                    // from half a pixel inside and 0 from half a pixel outside.
                    p = std::max(p, std::min(r - std::hypot(du, dv) + 0.5, 1.0));
                }
            std::uint8_t* o = outputAt(out, slice, x, y);
            // Scaling by the output's alpha keeps the colour premultiplied, with no channel above
            // alpha.
            o[k] = std::uint8_t(std::lround(std::max(0.0, p) * o[3]));
        }
}

}  // namespace

BandFilter colorHalftoneBands(std::array<double, 3> angles, double cellSize, double originX, double originY) {
    // A cell of at least one pixel avoids a division by zero, and the halo is sized from the same
    // clamped value.
    const double c = std::max(1.0, cellSize);
    return {halftonePad(c), [=](const BandSlice& slice) {
                QByteArray out = bandBuffer(slice);
                if (bandIsEmpty(slice)) return out;
                // Alpha has to be in place before the channels are screened, because screenChannel
                // reads it back from the output.
                for (int y = slice.start; y < slice.end; ++y)
                    for (int x = 0; x < slice.width; ++x) outputAt(out, slice, x, y)[3] = pixelAt(slice.bytes, slice, x, y)[3];
                for (int k = 0; k < 3; ++k) {
                    const double theta = screenRadians(angles[std::size_t(k)]);
                    screenChannel(slice, Screen{std::cos(theta), std::sin(theta), originX, originY, c}, k, out);
                }
                return out;
            }};
}

Task<QImage> colorHalftone(QImage image, std::array<double, 3> angles, const FilterRunContext& context,
                           double cellSize, double originX, double originY) {
    return runBandFilter(std::move(image), context, colorHalftoneBands(angles, cellSize, originX, originY));
}

}  // namespace vd
