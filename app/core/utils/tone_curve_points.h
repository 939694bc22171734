// The control points of one tone curve in the unit square, and the rules that make them
// fit for a spline: clamped, sorted, no two x values too close.
#pragma once

#include <QPointF>

#include <vector>

namespace vd {

// Points clamped to [0, 1], sorted by x; a point less than 1e-4 from the last kept x
// replaces it. No points give the identity (0,0),(1,1); one point (x, y) the flat (0,y),(1,y).
std::vector<QPointF> normalizedCurvePoints(std::vector<QPointF> points);

// Exactly two points, within 1e-6 of (0, 0) and (1, 1).
bool isIdentityCurve(const std::vector<QPointF>& points);

}  // namespace vd
