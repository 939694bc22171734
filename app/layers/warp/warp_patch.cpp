/*
 * Evaluates and constructs bicubic Bezier lattices over a grid of cells. warpPatch finds the cell,
 * turns the parameters into cell-local ones and blends that cell's sixteen points with Bernstein
 * weights. The builders produce points in the same row-by-row order that warpPatch indexes, and
 * knotsFromSplits supplies knots far enough apart for its divisions.
 */
#include "layers/warp/warp_patch.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

// The cubic Bezier through four samples at 0, 1/3, 2/3 and 1.
std::array<QPointF, 4> solveCurve(QPointF s0, QPointF s1, QPointF s2, QPointF s3) {
    // In each inner point the weights add up to 1. Evenly spaced samples on a line give evenly
    // spaced control points: 3 x 1/3 - 1.5 x 2/3 + 1/3 = 1/3.
    return {s0, -5.0 / 6 * s0 + 3 * s1 - 1.5 * s2 + 1.0 / 3 * s3, 1.0 / 3 * s0 - 1.5 * s1 + 3 * s2 - 5.0 / 6 * s3, s3};
}

double thirdsPoint(std::span<const double> knots, int index) {
    const int cells = static_cast<int>(knots.size()) - 1;
    // The min keeps the final index in the last cell: with knots 0, 0.5, 1 index 6 becomes cell 1
    // at three thirds, which is 1.
    const int cell = std::min(index / 3, cells - 1);
    return knots[cell] + (knots[cell + 1] - knots[cell]) * (index - 3 * cell) / 3.0;
}

}  // namespace

std::array<double, 4> bernstein3(double x) {
    const double u = 1 - x;
    return {u * u * u, 3 * x * u * u, 3 * x * x * u, x * x * x};
}

int warpCellIndex(std::span<const double> knots, double x) {
    const int n = static_cast<int>(knots.size());
    // An inner knot belongs to the cell on its right: with knots 0, 0.5, 1 the value 0.5 gives
    // cell 1.
    int i = 0;
    while (i < n - 2 && !(x < knots[i + 1])) ++i;
    return i;
}

// Needs at least two knots each way and no equal neighbours, since the cell widths are divisors
// below.
QPointF warpPatch(const WarpPatchGrid& grid, double s, double t) {
    const int i = warpCellIndex(grid.uKnots, s);
    const int j = warpCellIndex(grid.vKnots, t);
    const double a = (s - grid.uKnots[i]) / (grid.uKnots[i + 1] - grid.uKnots[i]);
    const double c = (t - grid.vKnots[j]) / (grid.vKnots[j + 1] - grid.vKnots[j]);
    const std::array<double, 4> wu = bernstein3(a);
    const std::array<double, 4> wv = bernstein3(c);
    const size_t rowLength = 3 * grid.uKnots.size() - 2;
    QPointF result(0, 0);
    for (int m = 0; m < 4; ++m) {
        if (wv[m] == 0) continue;
        for (int n = 0; n < 4; ++n) {
            const double weight = wv[m] * wu[n];
            if (weight == 0) continue;
            // Cells start every 3 points because borders are shared. With three u knots a row
            // holds 7, so cell i = 1, j = 0 at m = 2, n = 1 reads index 14 + 3 + 1 = 18.
            result += weight * grid.points[(3 * j + m) * rowLength + 3 * i + n];
        }
    }
    return result;
}

std::vector<QPointF> identityLatticePoints(std::span<const double> uKnots, std::span<const double> vKnots) {
    const int columns = 3 * static_cast<int>(uKnots.size()) - 2;
    const int rows = 3 * static_cast<int>(vKnots.size()) - 2;
    std::vector<QPointF> points;
    points.reserve(static_cast<size_t>(columns) * rows);
    for (int r = 0; r < rows; ++r)
        for (int q = 0; q < columns; ++q) points.emplace_back(thirdsPoint(uKnots, q), thirdsPoint(vKnots, r));
    return points;
}

std::vector<QPointF> identityControlPoints() {
    constexpr std::array<double, 2> kUnit{0.0, 1.0};
    return identityLatticePoints(kUnit, kUnit);
}

std::vector<QPointF> fitLatticeToSamples(std::span<const QPointF> samples) {
    if (samples.size() != 16) return identityControlPoints();
    std::array<std::array<QPointF, 4>, 4> rows;
    // Solves along the rows first, then solves the resulting points down each column, which gives
    // a patch that passes through the samples in both directions.
    for (int r = 0; r < 4; ++r)
        rows[r] = solveCurve(samples[r * 4], samples[r * 4 + 1], samples[r * 4 + 2], samples[r * 4 + 3]);
    std::vector<QPointF> points(16);
    for (int n = 0; n < 4; ++n) {
        const std::array<QPointF, 4> column = solveCurve(rows[0][n], rows[1][n], rows[2][n], rows[3][n]);
        for (int r = 0; r < 4; ++r) points[r * 4 + n] = column[r];
    }
    return points;
}

std::optional<std::vector<double>> knotsFromSplits(std::span<const double> splits) {
    std::vector<double> knots{0.0};
    for (double split : splits) {
        // Measuring from the previous knot also enforces ascending order. The finite test has to
        // be explicit, since a NaN would pass the gap comparison.
        if (!std::isfinite(split) || split - knots.back() < kMinKnotGap) return std::nullopt;
        knots.push_back(split);
    }
    if (1.0 - knots.back() < kMinKnotGap) return std::nullopt;
    knots.push_back(1.0);
    return knots;
}

}  // namespace vd
