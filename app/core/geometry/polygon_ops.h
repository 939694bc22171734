// Point-in-polygon and bounds of point lists, for meshes built from traced outlines.
#pragma once

#include <QPointF>
#include <QRectF>

#include <span>

namespace vd {

// The even-odd crossing rule; an empty polygon contains nothing.
bool pointInPolygon(QPointF point, std::span<const QPointF> polygon);

// The smallest rectangle holding every point, NaN coordinates ignored; the zero rectangle
// for no points (and on an axis where every coordinate is NaN).
QRectF boundsOfPoints(std::span<const QPointF> points);

}  // namespace vd
