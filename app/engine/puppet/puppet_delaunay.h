// The triangulation under puppet meshes: a closed contour's long edges subdivided, and an
// incremental Delaunay triangulation (Bowyer-Watson) of a flat point list, inserted in
// serpentine cell order with a walking point location.
#pragma once

#include <QPointF>

#include <optional>
#include <vector>

namespace vd {

struct DelaunayResult {
    std::vector<double> points;  // x, y of the points kept after de-duplication
    std::vector<int> triangles;  // three point numbers a triangle, each counter-clockwise (positive area)
};

// The ring with k evenly spaced points inserted into every edge longer than `spacing`
// (k = floor(length / spacing)); the first point is not repeated at the end.
std::vector<QPointF> resampleRing(const std::vector<QPointF>& ring, double spacing);

// Points closer than `tolerance` count as one (the first wins); points with a non-finite
// coordinate are skipped. None for fewer than three distinct points or no proper triangle.
std::optional<DelaunayResult> delaunay(const std::vector<double>& points, double tolerance);

}  // namespace vd
