// The tapered arrow: a straight or quadratic centre line turned into one filled outline, a shaft
// narrow at its round tail that widens towards a notched head at the end.
#pragma once

#include <QPainterPath>
#include <QPointF>

#include <optional>
#include <vector>

namespace vd {

struct CurveSample {
    QPointF point;
    QPointF tangent;  // unit, from the start towards the end
    double distance = 0;  // arc length from the start
};

// 96 for a straight line; up to 192 as the control legs turn back on each other.
int taperSampleCountFor(QPointF start, QPointF end, std::optional<QPointF> controlPoint);

// `count` samples at equal arc-length steps from the start; empty when the line is shorter
// than 0.001.
std::vector<CurveSample> sampleBaseCurve(QPointF start, QPointF end, std::optional<QPointF> controlPoint, int count);

struct TaperedArrowSpec {
    double headLength = 16;
    double headWidth = 16;
    double strokeWidth = 4;
    double taper = 0;  // used clamped to 0..1
};

// The outline (shaft and head, wound alike for the non-zero rule), or none when the widths do
// not fit or the line is too short for its head.
std::optional<QPainterPath> buildTaperedArrowPath(QPointF start, QPointF end, std::optional<QPointF> controlPoint,
                                                  const TaperedArrowSpec& spec);

}  // namespace vd
