#include "core/utils/tone_curve_points.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

double clampUnit(double v) {
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

bool near(QPointF p, double x, double y) {
    return std::abs(p.x() - x) <= 1e-6 && std::abs(p.y() - y) <= 1e-6;
}

}  // namespace

std::vector<QPointF> normalizedCurvePoints(std::vector<QPointF> points) {
    if (points.empty()) return {QPointF(0.0, 0.0), QPointF(1.0, 1.0)};
    for (QPointF& p : points) p = QPointF(clampUnit(p.x()), clampUnit(p.y()));
    std::stable_sort(points.begin(), points.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    std::vector<QPointF> kept;
    for (QPointF p : points) {
        if (!kept.empty() && std::abs(p.x() - kept.back().x()) < 1e-4)
            kept.back() = p;
        else
            kept.push_back(p);
    }
    if (kept.size() == 1) return {QPointF(0.0, kept[0].y()), QPointF(1.0, kept[0].y())};
    return kept;
}

bool isIdentityCurve(const std::vector<QPointF>& points) {
    return points.size() == 2 && near(points[0], 0.0, 0.0) && near(points[1], 1.0, 1.0);
}

}  // namespace vd
