// Outlines of rectangles (per-corner radius and style, skew) and stars, both built on one
// routine that rounds, notches or cuts the corners of any polygon. Pure functions in the
// layer's local y-down space; an empty outline is a path without elements.
#pragma once

#include "layers/shape/corner_style.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>
#include <span>

namespace vd {

// Half the rectangle's shorter side: the largest corner radius it accepts.
double maxCornerRadiusFor(const QRectF& rect);

struct RectangleCorners {
    // Top-left, top-right, bottom-right, bottom-left: clockwise on screen.
    std::array<double, 4> radii{};
    std::array<CornerStyle, 4> styles{CornerStyle::round, CornerStyle::round, CornerStyle::round, CornerStyle::round};
};

QPainterPath buildRectanglePath(const QRectF& rect, const RectangleCorners& corners, double skewXDeg = 0.0,
                                double skewYDeg = 0.0);

// A closed outline through the vertices with each corner finished by its style (all round when
// none are given). With tangent arcs a round corner's arc touches both edges at the cut points.
QPainterPath buildRoundedPolygonPath(std::span<const QPointF> vertices, std::span<const double> radii,
                                     std::optional<std::span<const CornerStyle>> styles = std::nullopt,
                                     bool tangentArcs = false);

// A star of 3 to 20 tips inscribed in the rect's ellipse, top tip first, clockwise.
QPainterPath buildStarPath(const QRectF& rect, int pointCount, double innerRatio, double outerRounding,
                           double innerRounding);

}  // namespace vd
