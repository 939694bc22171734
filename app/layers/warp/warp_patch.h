// The bicubic Bezier lattice of a custom warp: evaluating it, the lattice that changes
// nothing, fitting one patch through samples, and the knots of a lattice's cells.
#pragma once

#include <QPointF>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace vd {

// Points of the unit frame, row after row from the top, each row from the left; with n_u
// u knots a row holds 3 n_u - 2 points.
struct WarpPatchGrid {
    std::span<const QPointF> points;
    std::span<const double> uKnots;
    std::span<const double> vKnots;
};

// [(1 - x)^3, 3x(1 - x)^2, 3x^2(1 - x), x^3].
std::array<double, 4> bernstein3(double x);

// The cell of `x` among `knots`: below the second knot cell 0, at or beyond the last inner
// knot the last cell; parameters outside 0..1 extrapolate the end cells.
int warpCellIndex(std::span<const double> knots, double x);

// The lattice's point for unit parameters (s, t).
QPointF warpPatch(const WarpPatchGrid& grid, double s, double t);

// The control points of an undeformed lattice over these knots: each cell's points on the
// thirds of the cell.
std::vector<QPointF> identityLatticePoints(std::span<const double> uKnots, std::span<const double> vKnots);
// identityLatticePoints([0, 1], [0, 1]): sixteen points.
std::vector<QPointF> identityControlPoints();

// The sixteen control points of the one bicubic patch through sixteen samples taken row after
// row at t = 0, 1/3, 2/3, 1, each row at s = 0, 1/3, 2/3, 1; any other count gives the
// identity control points.
std::vector<QPointF> fitLatticeToSamples(std::span<const QPointF> samples);

// Minimum distance between neighbouring knots.
inline constexpr double kMinKnotGap = 0.02;

// [0, splits..., 1], or none when a split is not finite, is less than kMinKnotGap above the
// previous knot, or 1 is less than kMinKnotGap above the last split.
std::optional<std::vector<double>> knotsFromSplits(std::span<const double> splits);

}  // namespace vd
