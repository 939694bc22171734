/*
 * Sums the pixels of each grid cell, sorts the cells that hold any alpha by distance from the
 * vanishing point, and paints one solid per cell over a copy of the input. Nearer solids overwrite
 * farther ones, so the sort stands in for a depth test and the drawing must stay sequential. Block
 * fronts sample the untouched input rather than the picture being painted. extrude wraps this in a
 * coroutine that reads the pixels, runs extrudeRgba on a worker and turns the bytes back into an
 * image.
 */
#include "engine/filters/stylize/extrude.h"

#include "core/isolate/run_isolated.h"
#include "engine/filters/engine/lowbias32.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/engine/straight_color.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/stylize/stylize_common.h"

#include <QPointF>

#include <array>
#include <cstring>
#include <numeric>
#include <vector>

namespace vd {

namespace {

// Lets a cell that ends exactly on the content's edge pass despite rounding in its computed
// corners.
constexpr double kEdgeTolerance = 1e-6;
// Shade of the sides top, right, bottom, left.
constexpr double kShade[4] = {0.92, 0.6, 0.5, 0.78};
// Outward directions in the order of kShade, with y growing downwards; side i runs from base
// corner i to corner i + 1.
constexpr QPointF kOutward[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

using Colour = std::array<std::uint8_t, 4>;

// Solids drawn between two tests of the run's cancellation.
constexpr std::size_t kCellsPerCheck = 4096;
constexpr const char* kTooManyCells = "Extrude blocks this small are too many for this layer - choose a larger size";

// The output bytes with the convex polygon filler: a row is filled between its outermost edge
// crossings at the pixel centre line, overwriting.
class Raster {
  public:
    Raster(QByteArray& bytes, int width, int height) : bytes_(bytes), width_(width), height_(height) {}

    // Calls paint(x, y, bytes) for each covered pixel. The polygon must have at least one point
    // and be convex, since only the outermost crossings of a row are kept.
    template <typename Paint>
    void spans(const std::vector<QPointF>& polygon, Paint paint) const {
        double minY = polygon[0].y(), maxY = polygon[0].y();
        for (const QPointF& p : polygon) minY = std::min(minY, p.y()), maxY = std::max(maxY, p.y());
        // From y 2.3 to 5.5 this gives rows 2 to 5. The limits are clamped as doubles, so corners
        // far outside the picture do not overflow an int.
        const double firstRow = std::max(0.0, std::ceil(minY - 0.5)),
                     lastRow = std::min(height_ - 1.0, std::floor(maxY - 0.5));
        for (double j = firstRow; j <= lastRow; ++j) {
            const double yc = j + 0.5;
            double low = INFINITY, high = -INFINITY;
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
                // Half-open in y: a corner shared by two edges counts once where the outline
                // passes through it, and a horizontal edge is skipped, which also keeps the
                // division below from being by zero.
                if ((a.y() <= yc && yc < b.y()) || (b.y() <= yc && yc < a.y())) {
                    const double x = a.x() + (yc - a.y()) / (b.y() - a.y()) * (b.x() - a.x());
                    low = std::min(low, x), high = std::max(high, x);
                }
            }
            // No edge crosses this centre line, as in row 5 of a polygon that ends at 5.5.
            if (low > high) continue;
            // Crossings at 2.5 and 5.5 fill columns 2 to 4. A neighbour starting at 5.5 begins at
            // column 5, so polygons sharing an edge neither overlap nor leave a gap.
            const double from = std::max(0.0, std::ceil(low - 0.5)),
                         to = std::min(width_ - 1.0, std::ceil(high - 0.5) - 1);
            for (double x = from; x <= to; ++x) paint(int(x), int(j), pixel(int(x), int(j)));
        }
    }

    void fillSolid(const std::vector<QPointF>& polygon, const Colour& colour) const {
        spans(polygon, [&](int, int, std::uint8_t* p) { std::memcpy(p, colour.data(), 4); });
    }

  private:
    std::uint8_t* pixel(int x, int y) const {
        return reinterpret_cast<std::uint8_t*>(bytes_.data()) + (qsizetype(y) * width_ + x) * 4;
    }

    // A reference to the caller's array, which must outlive the raster; the const methods still
    // write through it.
    QByteArray& bytes_;
    int width_;
    int height_;
};

using CellSums = std::array<double, 5>;  // R, G, B, A, count

// A kept cell in drawing order; its column, row and sums follow from its number.
struct Cell {
    double distance;
    std::uint32_t number;
};

// Cells are numbered row by row from the one holding pixel (0, 0). With firstCol -2 and 5 columns,
// number 7 is column 0 in the second row. sums holds every cell, order only those to draw.
struct KeptCells {
    std::int64_t firstCol = 0, firstRow = 0, columns = 1;
    std::vector<CellSums> sums;
    std::vector<Cell> order;  // far ones first

    std::int64_t col(const Cell& cell) const { return firstCol + cell.number % columns; }
    std::int64_t row(const Cell& cell) const { return firstRow + cell.number / columns; }
};

KeptCells keptCells(const QByteArray& bytes, int width, int height, const ExtrudeSetup& s) {
    const std::int64_t c0 = s.grid.col(0), r0 = s.grid.row(0);
    const std::int64_t columns = s.grid.col(width - 1) - c0 + 1, rows = s.grid.row(height - 1) - r0 + 1;
    KeptCells kept{c0, r0, columns, std::vector<CellSums>(std::size_t(columns * rows), CellSums{}), {}};
    std::vector<CellSums>& sums = kept.sums;
    // The column of each x is looked up once here instead of once per pixel.
    std::vector<std::int64_t> colOf(std::size_t(width), 0);
    for (int x = 0; x < width; ++x) colOf[std::size_t(x)] = s.grid.col(x) - c0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    for (int y = 0; y < height; ++y) {
        const std::int64_t rowBase = (s.grid.row(y) - r0) * columns;
        for (int x = 0; x < width; ++x, p += 4) {
            std::array<double, 5>& cell = sums[std::size_t(rowBase + colOf[std::size_t(x)])];
            for (int c = 0; c < 4; ++c) cell[c] += p[c];
            cell[4] += 1;
        }
    }
    for (std::int64_t n = 0; n < columns * rows; ++n) {
        const CellSums& cell = sums[std::size_t(n)];
        // Cells without pixels or without any alpha are not drawn and would have no average to
        // take.
        if (!(cell[4] > 0 && cell[3] > 0)) continue;
        const std::int64_t col = c0 + n % columns, row = r0 + n / columns;
        // Distance is measured from the cell's centre and left squared, which is enough for
        // ordering.
        const double cx = s.grid.originX + (double(col) + 0.5) * s.grid.cellSize - s.vanishingX;
        const double cy = s.grid.originY + (double(row) + 0.5) * s.grid.cellSize - s.vanishingY;
        // The number fits 32 bits because extrudeRgba limits the cell count before calling.
        kept.order.push_back({cx * cx + cy * cy, std::uint32_t(n)});
    }
    // Equal distances are common around the centre; the number breaks the tie so that the drawing
    // order is the same on each run.
    std::sort(kept.order.begin(), kept.order.end(), [](const Cell& a, const Cell& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.number < b.number;
    });
    return kept;
}

// The height is a share of depth: by level, an average luma of 255 gives the full depth and 0
// none; otherwise it comes from a hash of seed, row and column, so a cell keeps its height between
// runs.
double heightOf(std::int64_t col, std::int64_t row, const Colour& average, const ExtrudeSetup& s) {
    if (s.levelBased) {
        const std::uint8_t a = average[3];
        return s.depth * lumaOf(toStraight(average[0], a), toStraight(average[1], a), toStraight(average[2], a)) / 255;
    }
    return s.depth * hashFraction(lowbias32Chain(std::uint32_t(s.seed), std::uint32_t(row), std::uint32_t(col)));
}

bool cutByContent(double left, double top, double right, double bottom, const ExtrudeSetup& s) {
    return left < s.contentLeft - kEdgeTolerance || top < s.contentTop - kEdgeTolerance ||
           right > s.contentRight + kEdgeTolerance || bottom > s.contentBottom + kEdgeTolerance;
}

struct Solid {
    std::array<QPointF, 4> base;  // top-left, top-right, bottom-right, bottom-left
    std::array<Colour, 4> sideColour;
    std::array<double, 4> facing;
    double growth;
};

void drawBlock(const Raster& raster, const Solid& solid, const Colour& average, const QByteArray& input, int width,
               int height, const ExtrudeSetup& s) {
    const QPointF v(s.vanishingX, s.vanishingY);
    std::array<QPointF, 4> front;
    // Scaling about the vanishing point: with it at 100 and growth 1.5, a corner at 120 moves to
    // 130.
    for (int i = 0; i < 4; ++i) front[i] = v + (solid.base[i] - v) * solid.growth;
    for (int side = 0; side < 4; ++side) {
        // Only sides turned towards the vanishing point show. For a block to its right the front
        // shifts right, baring the left side and covering the right one.
        if (!(solid.facing[side] >= 0)) {
            const int next = (side + 1) % 4;
            raster.fillSolid({solid.base[side], solid.base[next], front[next], front[side]}, solid.sideColour[side]);
        }
    }
    const std::vector<QPointF> face(front.begin(), front.end());
    if (s.solidFront) {
        raster.fillSolid(face, average);
        return;
    }
    const auto* source = reinterpret_cast<const std::uint8_t*>(input.constData());
    raster.spans(face, [&](int x, int y, std::uint8_t* p) {
        // Undoes the growth to find the source pixel: with the vanishing point at 100 and growth
        // 1.5, column 130 reads floor(100 + 30.5 / 1.5) = 120.
        const int sx = std::clamp(int(std::floor(v.x() + (x + 0.5 - v.x()) / solid.growth)), 0, width - 1);
        const int sy = std::clamp(int(std::floor(v.y() + (y + 0.5 - v.y()) / solid.growth)), 0, height - 1);
        std::memcpy(p, source + (qsizetype(sy) * width + sx) * 4, 4);
    });
}

void drawPyramid(const Raster& raster, const Solid& solid, const ExtrudeSetup& s) {
    const QPointF v(s.vanishingX, s.vanishingY);
    const QPointF centre = (solid.base[0] + solid.base[2]) / 2;
    const QPointF apex = v + (centre - v) * solid.growth;
    std::array<int, 4> order{0, 1, 2, 3};
    // Sides turned away from the vanishing point come first, so those facing it are painted over
    // them. Ties keep the order top, right, bottom, left.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return solid.facing[a] > solid.facing[b]; });
    for (const int side : order)
        raster.fillSolid({solid.base[side], solid.base[(side + 1) % 4], apex}, solid.sideColour[side]);
}

}  // namespace

std::int64_t extrudeCellCount(int width, int height, const CellGrid& grid) {
    if (width <= 0 || height <= 0) return 0;
    // Counts both end cells: if the first pixel lies in column -1 and the last in column 1, there
    // are 3 columns.
    return (grid.col(width - 1) - grid.col(0) + 1) * (grid.row(height - 1) - grid.row(0) + 1);
}

QByteArray extrudeRgba(const QByteArray& bytes, int width, int height, const ExtrudeSetup& s,
                       const FilterRunContext& context) {
    // Starting from a copy leaves the original pixels wherever no solid is painted.
    QByteArray out = bytes;
    if (width <= 0 || height <= 0) return out;
    if (extrudeCellCount(width, height, s.grid) > kMaxExtrudeCells) throw FilterRefusal(kTooManyCells);
    const Raster raster(out, width, height);
    const double side = s.grid.cellSize;
    const KeptCells kept = keptCells(bytes, width, height, s);
    for (std::size_t i = 0; i < kept.order.size(); ++i) {
        if (i % kCellsPerCheck == 0) context.throwIfCancelled();
        const Cell& cell = kept.order[i];
        const std::int64_t col = kept.col(cell), row = kept.row(cell);
        const CellSums& sums = kept.sums[cell.number];
        const double left = double(col) * side + s.grid.originX, top = double(row) * side + s.grid.originY;
        // A skipped cell keeps its input pixels, except where a neighbour's solid reaches over
        // them.
        if (s.maskIncomplete && cutByContent(left, top, left + side, top + side, s)) continue;
        Colour average;
        // Averages the premultiplied bytes over all pixels of the cell, so transparent ones weigh
        // in without adding colour.
        for (int c = 0; c < 4; ++c) average[c] = std::uint8_t(std::lround(sums[c] / sums[4]));
        Solid solid;
        solid.base = {QPointF(left, top), QPointF(left + side, top), QPointF(left + side, top + side),
                      QPointF(left, top + side)};
        // A height of 30 with a half diagonal of 300 gives a growth of 1.1; height 0 leaves the
        // front on its base.
        solid.growth = heightOf(col, row, average, s) / s.halfDiagonal + 1;
        for (int i = 0; i < 4; ++i) {
            const QPointF mid = (solid.base[i] + solid.base[(i + 1) % 4]) / 2;
            // Positive when the side faces away from the vanishing point, negative when it faces
            // towards it.
            solid.facing[i] = (mid.x() - s.vanishingX) * kOutward[i].x() + (mid.y() - s.vanishingY) * kOutward[i].y();
            // The shades are below 1, so darkening the premultiplied channels cannot lift them
            // above the unchanged alpha.
            for (int c = 0; c < 3; ++c) solid.sideColour[i][c] = clampRound(average[c] * kShade[i]);
            solid.sideColour[i][3] = average[3];
        }
        if (s.type == ExtrudeType::blocks)
            drawBlock(raster, solid, average, bytes, width, height, s);
        else
            drawPyramid(raster, solid, s);
    }
    return out;
}

Task<QImage> extrude(QImage image, const FilterRunContext& context, ExtrudeSetup setup) {
    // Set up before the first suspension; the code after it uses run and leaves the caller's
    // context reference alone.
    const FilterRunContext run{context.isCancelled};
    const int width = image.width(), height = image.height();
    if (extrudeCellCount(width, height, setup.grid) > kMaxExtrudeCells) throw FilterRefusal(kTooManyCells);
    // Named before the co_await: GCC 12 mishandles temporaries inside one.
    Task<QByteArray> reading = readFilterPixelsOffThread(image);
    QByteArray bytes = co_await reading;
    run.throwIfCancelled();
    // Built before the co_await: GCC 12 mishandles lambda temporaries inside one.
    std::function<QByteArray(QByteArray)> work = [width, height, setup, run](QByteArray input) {
        return extrudeRgba(input, width, height, setup, run);
    };
    QByteArray result = co_await runIsolated(std::move(work), std::move(bytes), "extrude");
    run.throwIfCancelled();
    co_return imageFromFilterPixels(std::move(result), width, height);
}

}  // namespace vd
