// Closed polygons along the half-opacity edge of an alpha channel (marching squares on the pixel
// centres, saddles decided by the mean of the four corners), simplified within 0.35 pixel and
// oriented so the body lies towards (dy, -dx) of every segment: outlines counter-clockwise on
// screen, holes clockwise. Iterative throughout, edge keys in 64 bits. Pure; any thread.
#pragma once

#include <QByteArray>
#include <QPainterPath>
#include <QPointF>

#include <vector>

namespace vd {

using ContourLoop = std::vector<QPointF>;

// rgba: 4 bytes a pixel, rows tightly packed; only alpha is read. Throws std::invalid_argument
// when the bytes do not fit the size.
std::vector<ContourLoop> traceAlphaContours(const QByteArray& rgba, int width, int height);
// One closed figure per loop of at least 3 points.
QPainterPath contoursToPath(const std::vector<ContourLoop>& loops);

}  // namespace vd
