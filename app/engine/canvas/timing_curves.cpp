/*
 * Builds each easing curve at its first use and hands out the same object afterwards.
 */
#include "engine/canvas/timing_curves.h"

namespace vd {
namespace {

QEasingCurve cubicBezier(double x1, double y1, double x2, double y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The spline starts at (0, 0) by itself; the segment has to end at (1, 1) for the animated
    // value to reach its target.
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

}  // namespace

const QEasingCurve& easeOutCurve() {
    static const QEasingCurve curve = cubicBezier(0.0, 0.0, 0.58, 1.0);
    return curve;
}

const QEasingCurve& easeOutCubicCurve() {
    static const QEasingCurve curve = cubicBezier(0.215, 0.61, 0.355, 1.0);
    return curve;
}

const QEasingCurve& easeOutBackCurve() {
    static const QEasingCurve curve = cubicBezier(0.175, 0.885, 0.32, 1.275);
    return curve;
}

}  // namespace vd
