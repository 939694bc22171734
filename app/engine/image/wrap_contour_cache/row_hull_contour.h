// The outline of a raster's opaque pixels as row hulls: each row keeps its outermost opaque
// pixels, each run of rows with such pixels becomes one polygon, top to bottom, in pixels.
#pragma once

#include <QImage>
#include <QPolygonF>

#include <vector>

namespace vd {

// Alpha above 127 counts as opaque. Points on straight runs are dropped.
std::vector<QPolygonF> rowHullPolygons(const QImage& image);

// Drops each point within 0.75 of the line from the last kept point to the next input point.
QPolygonF withoutCollinearPoints(const QPolygonF& polygon);

}  // namespace vd
