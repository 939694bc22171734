/*
 * Moves each loop sideways by a distance and appends the result to one path. With loops oriented
 * as traceAlphaContours gives them, the normals point away from the body, so a positive distance
 * grows the shape and a negative one shrinks it. Each loop is first freed of repeated points, then
 * of edges too short to survive the move, and then drawn corner by corner, with an arc where the
 * offset edges part and a mitre where they meet. A loop left with fewer than three points adds
 * nothing.
 */
#include "engine/effects/stroke_contour/offset_contour.h"

#include <cmath>
#include <numbers>

namespace vd {
namespace {

double cross(QPointF a, QPointF b) {
    return a.x() * b.y() - a.y() * b.x();
}

QPointF unit(QPointF v) {
    const double length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF();
}

double length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

ContourLoop cleaned(const ContourLoop& points) {
    ContourLoop out;
    // The limit is on the squared distance, so points within a millionth of a unit count as one. A
    // repeated point would give an edge without direction.
    const auto near = [](QPointF a, QPointF b) { return QPointF::dotProduct(a - b, a - b) <= 1e-12; };
    for (const QPointF& p : points)
        if (out.empty() || !near(out.back(), p)) out.push_back(p);
    while (out.size() >= 2 && near(out.back(), out.front())) out.pop_back();
    return out;
}

// One pass; false when no edge collapsed.
bool collapsePass(ContourLoop& points, double d) {
    const std::size_t n = points.size();
    const auto at = [&](std::ptrdiff_t i) { return points[std::size_t((i % std::ptrdiff_t(n) + n) % n)]; };
    const auto tangent = [&](std::ptrdiff_t i) { return unit(at(i + 1) - at(i)); };
    std::vector<double> loss(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF tp = tangent(std::ptrdiff_t(i) - 1), ti = tangent(std::ptrdiff_t(i));
        // c / v equals d times the tangent of half the turn, the length each adjoining edge loses
        // at a corner where the offset edges meet. A right angle at distance 3 costs 3. Near
        // reversals are left out, as the tangent grows without bound there.
        const double c = d * cross(tp, ti), v = 1 + QPointF::dotProduct(tp, ti);
        if (c > 1e-9 && v > 0.2) loss[i] = c / v;
    }
    std::vector<bool> removed(n, false), replaced(n, false);
    std::vector<QPointF> replacement(n);
    bool collapsed = false;
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t k = (j + 1) % n, before = (j + n - 1) % n;
        // Corners already changed in this pass are left to a later one, since the losses were
        // computed from the old outline.
        if (removed[j] || removed[k] || replaced[before] || (k == 0 && replaced[0])) continue;
        const double len = length(points[k] - points[j]);
        // An edge of length 5 between two losses of 3 would turn round, so it is replaced by a
        // single point.
        if (loss[j] + loss[k] <= len + 1e-9) continue;
        const QPointF tA = unit(points[j] - points[before]);
        const QPointF tB = unit(at(std::ptrdiff_t(j) + 2) - points[k]);
        const QPointF mid = (points[j] + points[k]) / 2;
        const double cr = cross(tA, tB);
        QPointF point = mid;
        if (std::abs(cr) > 1e-6) {
            // Extends the two neighbouring edges until they meet. A meeting point too far from the
            // collapsed edge is refused and its middle used instead, which avoids long spikes.
            const QPointF x = points[j] + tA * (cross(points[k] - points[j], tB) / cr);
            if (length(x - mid) <= 2 * std::abs(d) + len) point = x;
        }
        replaced[j] = true;
        replacement[j] = point;
        removed[k] = true;
        collapsed = true;
    }
    if (!collapsed) return false;
    ContourLoop rebuilt;
    for (std::size_t i = 0; i < n; ++i)
        if (!removed[i]) rebuilt.push_back(replaced[i] ? replacement[i] : points[i]);
    points = std::move(rebuilt);
    return true;
}

void collapseInverted(ContourLoop& points, double d) {
    // Stops below four points, as a further collapse would not leave a polygon.
    for (int pass = 0; pass < kMaxCollapsePasses && points.size() >= 4; ++pass)
        if (!collapsePass(points, d)) return;
}

// Qt's angle of a point around a centre: degrees, counter-clockwise on screen.
double qtAngle(QPointF centre, QPointF p) {
    return std::atan2(-(p.y() - centre.y()), p.x() - centre.x()) * 180 / std::numbers::pi;
}

void addOffsetLoop(QPainterPath& path, const ContourLoop& loop, double d) {
    ContourLoop points = cleaned(loop);
    if (d != 0) collapseInverted(points, d);
    const std::size_t n = points.size();
    if (n < 3) return;
    if (d == 0) {
        path.moveTo(points[0]);
        for (std::size_t i = 1; i < n; ++i) path.lineTo(points[i]);
        path.closeSubpath();
        return;
    }
    std::vector<QPointF> t(n), normal(n);
    for (std::size_t i = 0; i < n; ++i) {
        t[i] = unit(points[(i + 1) % n] - points[i]);
        normal[i] = QPointF(-t[i].y(), t[i].x());
    }
    const double radius = std::abs(d);
    // Draws the corner at point i, where a ends the previous offset edge and b starts the next.
    // Corner 0 is visited twice: first only to set the starting point, and last to draw what leads
    // back to it.
    const auto join = [&](std::size_t i, bool first, bool last) {
        const std::size_t prev = (i + n - 1) % n;
        const QPointF p = points[i];
        const QPointF a = p + normal[prev] * d, b = p + normal[i] * d;
        const double c = cross(t[prev], t[i]);
        if (-d * c > 1e-9) {
            if (first) {
                path.moveTo(b);
                return;
            }
            path.lineTo(a);
            // Brings the sweep into -180 to 180 so that the arc takes the short way: from 170 to
            // -170 degrees the difference is -340, which becomes 20.
            double sweep = qtAngle(p, b) - qtAngle(p, a);
            while (sweep > 180) sweep -= 360;
            while (sweep <= -180) sweep += 360;
            path.arcTo(QRectF(p.x() - radius, p.y() - radius, 2 * radius, 2 * radius), qtAngle(p, a), sweep);
            return;
        }
        const double v = 1 + QPointF::dotProduct(normal[prev], normal[i]);
        if (v > 0.2) {
            // The mitre point lies at distance d from both edges: with normals (1, 0) and (0, 1)
            // and distance 2 it is p + (2, 2). Straight runs come here too and simply move along
            // the normal.
            const QPointF m = p + (normal[prev] + normal[i]) * (d / v);
            if (first)
                path.moveTo(m);
            else if (!last)
                path.lineTo(m);
            return;
        }
        if (first) {
            path.moveTo(b);
            return;
        }
        // At a near reversal the mitre would shoot far out, so the two offset ends are joined
        // directly.
        path.lineTo(a);
        if (!last) path.lineTo(b);
    };
    join(0, true, false);
    for (std::size_t i = 1; i < n; ++i) join(i, false, false);
    join(0, false, true);
    path.closeSubpath();
}

}  // namespace

QPainterPath offsetContourPath(const std::vector<ContourLoop>& loops, double distance) {
    QPainterPath path;
    for (const ContourLoop& loop : loops) addOffsetLoop(path, loop, distance);
    return path;
}

}  // namespace vd
