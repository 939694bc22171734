// An SVG elliptical arc as cubic segments.
#pragma once

#include <QPainterPath>
#include <QPointF>

namespace vd::svg_detail {

struct SvgArc {
    double rx = 0;
    double ry = 0;
    double rotationDegrees = 0;
    bool largeArc = false;
    bool sweep = false;
};

// Appends the arc from `from` (the path's current point) to `to`: a straight line when a
// radius is zero or the ends coincide, else cubic segments of at most a quarter turn each.
void appendSvgArc(QPainterPath& path, QPointF from, QPointF to, const SvgArc& arc);

}  // namespace vd::svg_detail
