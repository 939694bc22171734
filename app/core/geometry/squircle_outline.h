// The smoothed rounded square of app-icon tiles: straight sides joined at each corner by a
// cubic transition, a circular arc and a second transition.
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <string>
#include <vector>

namespace vd {

struct OutlineSegment {
    bool curve = false;  // a cubic from the previous end, else a straight line
    QPointF control1;
    QPointF control2;
    QPointF end;
};

struct SquircleOutline {
    QPointF start;
    std::vector<OutlineSegment> segments;  // closed after the last one
};

// Starts at the top edge's centre and runs clockwise on screen. The corner radius is
// limited to half the shortest side; smoothing fades out as it grows past a quarter.
SquircleOutline squircleOutline(const QRectF& rect, double cornerRadius, double smoothness = 0.6);

QPainterPath pathFromOutline(const SquircleOutline& outline);

// "M x y " then "L x y " or "C c1x c1y c2x c2y x y " per segment, then "Z"; numbers with
// two decimals.
std::string svgFromOutline(const SquircleOutline& outline);

// A number with exactly two digits after the point and an ASCII minus.
std::string formatSvgNumber(double value);

}  // namespace vd
