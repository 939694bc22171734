// The dashed rounded outline of empty wells and drop overlays: dashes are 60 % of equal segments
// about 10 long, so they close evenly around an outline of any size.
#pragma once

#include <QColor>
#include <QRectF>

#include <utility>
#include <vector>

class QPainter;

namespace vd {

// The (start, end) distances of the dashes along a closed contour of the given length.
std::vector<std::pair<double, double>> showcaseDashSpans(double contourLength);

// Strokes the outline of box, shrunk by half the stroke on every side.
void paintShowcaseDashedOutline(QPainter& painter, const QRectF& box, const QColor& color, double radius,
                                double strokeWidth);

}  // namespace vd
