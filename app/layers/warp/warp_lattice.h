// A custom warp's control points: (3U + 1) x (3V + 1) points of the unit frame over U cells
// across and V down, neighbouring cells sharing their border points.
#pragma once

#include <QPointF>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class WarpLattice {
  public:
    static constexpr int kMaxCells = 10;

    // None when a split list is invalid (see knotsFromSplits), there are more than kMaxCells
    // cells either way, the point count does not match the cells, or a coordinate is not finite.
    static std::optional<WarpLattice> tryBuild(std::vector<QPointF> points, const std::vector<double>& uSplits = {},
                                               const std::vector<double>& vSplits = {});

    const std::vector<QPointF>& points() const { return _points; }
    const std::vector<double>& uKnots() const { return _uKnots; }
    const std::vector<double>& vKnots() const { return _vKnots; }
    // The knots without the first and the last.
    std::vector<double> uSplits() const;
    std::vector<double> vSplits() const;
    int uCells() const { return static_cast<int>(_uKnots.size()) - 1; }
    int vCells() const { return static_cast<int>(_vKnots.size()) - 1; }
    bool hasSplits() const { return _uKnots.size() > 2 || _vKnots.size() > 2; }

    // Every point within 1e-6 (in x and in y) of the identity lattice over the same knots.
    bool isIdentity() const;

    // Exact comparison of knots and points.
    bool operator==(const WarpLattice& other) const;
    size_t hash() const;
    // "WarpLattice(UxV, Npts)".
    std::string toString() const;

  private:
    WarpLattice() = default;

    std::vector<QPointF> _points;
    std::vector<double> _uKnots;
    std::vector<double> _vKnots;
};

}  // namespace vd
