/*
 * Builds and compares the control lattice of a custom warp. tryBuild is the gate: the default
 * constructor is private, so the other methods can rely on at least two knots each way, running
 * from 0 to 1, and on a point count that matches them.
 */
#include "layers/warp/warp_lattice.h"

#include "core/geometry/geometry_hash.h"
#include "layers/warp/warp_patch.h"

#include <algorithm>
#include <cmath>

namespace vd {

std::optional<WarpLattice> WarpLattice::tryBuild(std::vector<QPointF> points, const std::vector<double>& uSplits,
                                                 const std::vector<double>& vSplits) {
    std::optional<std::vector<double>> uKnots = knotsFromSplits(uSplits);
    std::optional<std::vector<double>> vKnots = knotsFromSplits(vSplits);
    if (!uKnots || !vKnots) return std::nullopt;
    const size_t uCells = uKnots->size() - 1, vCells = vKnots->size() - 1;
    if (uCells > kMaxCells || vCells > kMaxCells) return std::nullopt;
    // Neighbouring cells share border points, hence 3 per cell plus 1: 2 x 1 cells need 7 x 4 = 28
    // points, and no splits means 16.
    if (points.size() != (3 * uCells + 1) * (3 * vCells + 1)) return std::nullopt;
    for (const QPointF& p : points)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return std::nullopt;
    WarpLattice lattice;
    lattice._points = std::move(points);
    lattice._uKnots = std::move(*uKnots);
    lattice._vKnots = std::move(*vKnots);
    return lattice;
}

std::vector<double> WarpLattice::uSplits() const {
    // Stepping in from both ends is valid because there are always at least two knots; a single
    // cell gives an empty list.
    return {_uKnots.begin() + 1, _uKnots.end() - 1};
}
std::vector<double> WarpLattice::vSplits() const {
    return {_vKnots.begin() + 1, _vKnots.end() - 1};
}

// The identity points come from the same knots, so both lists have the same length and order. The
// negated comparison makes a NaN count as a difference.
bool WarpLattice::isIdentity() const {
    const std::vector<QPointF> identity = identityLatticePoints(_uKnots, _vKnots);
    for (size_t i = 0; i < _points.size(); ++i) {
        if (!(std::abs(_points[i].x() - identity[i].x()) <= 1e-6)) return false;
        if (!(std::abs(_points[i].y() - identity[i].y()) <= 1e-6)) return false;
    }
    return true;
}

bool WarpLattice::operator==(const WarpLattice& other) const {
    return _uKnots == other._uKnots && _vKnots == other._vKnots &&
           std::equal(_points.begin(), _points.end(), other._points.begin(), other._points.end(), samePoint);
}

size_t WarpLattice::hash() const {
    size_t h = 17;
    for (double k : _uKnots) h = hashCombine(h, hashDouble(k));
    for (double k : _vKnots) h = hashCombine(h, hashDouble(k));
    for (const QPointF& p : _points) h = hashCombine(h, hashPoint(p));
    return h;
}

std::string WarpLattice::toString() const {
    return "WarpLattice(" + std::to_string(uCells()) + "x" + std::to_string(vCells()) + ", " +
           std::to_string(_points.size()) + "pts)";
}

}  // namespace vd
