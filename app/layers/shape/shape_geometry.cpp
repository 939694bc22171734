/*
 * Turns rectangles and stars into closed painter paths. Both builders reduce the shape to a vertex
 * list with a parallel list of radii and pass them to the polygon routine; only an unskewed
 * rectangle without radii and a star without rounding are drawn directly. The polygon routine
 * first works out one cut per corner from the two neighbouring vertices, then walks the cuts once,
 * joining them with lines and corner finishes.
 */
#include "layers/shape/shape_geometry.h"

#include "core/geometry/svg_arc.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace vd {
namespace {

// The comparisons are negated so that a NaN edge counts as empty, just like a zero or negative
// extent.
bool isEmpty(const QRectF& rect) {
    return !(rect.left() < rect.right()) || !(rect.top() < rect.bottom());
}

double lengthOf(QPointF v) {
    return std::hypot(v.x(), v.y());
}

// NaN-safe clamp: a NaN takes the low end.
double clampOr(double value, double low, double high) {
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

// The outline leaves the incoming edge at `entry` and rejoins the outgoing edge at `exit`, both
// `distance` away from the vertex. An infinite `arcRadius` means the corner is almost straight and
// has no usable arc.
struct CornerCut {
    QPointF entry;
    QPointF exit;
    double distance = 0;
    double arcRadius = 0;
    bool clockwise = true;
};

CornerCut cutCorner(QPointF prev, QPointF vertex, QPointF next, double radius, bool tangentArcs) {
    const QPointF eIn = vertex - prev;
    const QPointF eOut = next - vertex;
    const double lIn = lengthOf(eIn);
    const double lOut = lengthOf(eOut);
    // A cut takes at most half of each adjoining edge, so the cuts at the two ends of an edge
    // cannot overlap: radius 8 on an edge of length 10 becomes 5. An edge of length zero sets no
    // limit, and its direction stays zero to avoid a division by zero.
    double d = radius;
    if (lIn > 0) d = std::min(d, lIn / 2);
    if (lOut > 0) d = std::min(d, lOut / 2);
    const QPointF uIn = lIn > 0 ? eIn / lIn : QPointF();
    const QPointF uOut = lOut > 0 ? eOut / lOut : QPointF();
    CornerCut cut;
    cut.distance = d;
    cut.entry = vertex - uIn * d;
    cut.exit = vertex + uOut * d;
    if (tangentArcs) {
        // `c` is the cosine of the interior angle, and the square root below is the tangent of
        // half that angle. A right angle gives c = 0 and radius d; 60 degrees gives c = 0.5 and
        // about 0.577 d. The clamp stops rounding errors from putting a negative number under the
        // root.
        const double c = std::clamp(-(uIn.x() * uOut.x() + uIn.y() * uOut.y()), -1.0, 1.0);
        cut.arcRadius = c > -0.999999 ? d * std::sqrt((1 - c) / (1 + c)) : std::numeric_limits<double>::infinity();
    } else {
        cut.arcRadius = d;
    }
    // The sign of the cross product gives the turn in y-down space: right (1,0) then down (0,1)
    // yields 1, clockwise. At a star's notches the sign flips, so their arcs bend the other way.
    cut.clockwise = eIn.x() * eOut.y() - eIn.y() * eOut.x() >= 0;
    return cut;
}

void arcTo(QPainterPath& path, QPointF to, double radius, bool clockwise) {
    // In y-down space the SVG sweep flag set turns clockwise on screen.
    svg_detail::appendSvgArc(path, path.currentPosition(), to, svg_detail::SvgArc{radius, radius, 0, false, clockwise});
}

}  // namespace

double maxCornerRadiusFor(const QRectF& rect) {
    return std::min(std::abs(rect.width()), std::abs(rect.height())) / 2;
}

QPainterPath buildRectanglePath(const QRectF& rect, const RectangleCorners& corners, double skewXDeg, double skewYDeg) {
    QPainterPath path;
    if (isEmpty(rect)) return path;
    const double limit = maxCornerRadiusFor(rect);
    std::array<double, 4> radii{};
    // Order matters here: the tests below see the limited radii. In a 100 by 40 rectangle a radius
    // of 30 becomes 20, and a negative or NaN one becomes 0.
    for (size_t i = 0; i < 4; ++i) radii[i] = clampOr(corners.radii[i], 0.0, limit);
    const bool allRound = std::all_of(corners.styles.begin(), corners.styles.end(),
                                      [](CornerStyle style) { return style == CornerStyle::round; });
    if (skewXDeg == 0 && skewYDeg == 0 && allRound) {
        if (radii[0] == radii[1] && radii[1] == radii[2] && radii[2] == radii[3] && radii[0] == 0) {
            path.addRect(rect);
            return path;
        }
        const std::array<QPointF, 4> vertices = {rect.topLeft(), rect.topRight(), rect.bottomRight(),
                                                 rect.bottomLeft()};
        // Quarter circles of each corner's own radius: the rounded-polygon routine draws exactly that on
        // right angles.
        return buildRoundedPolygonPath(vertices, radii, std::nullopt, true);
    }
    // Skewing shifts each corner by its offset from the centre times the tangent, so the centre
    // stays put. With height 100 and skewXDeg 45 the top corners move 50 left and the bottom ones
    // 50 right. Both new coordinates are computed from the old point before it is replaced.
    const QPointF centre = rect.center();
    const double tx = std::tan(skewXDeg * std::numbers::pi / 180);
    const double ty = std::tan(skewYDeg * std::numbers::pi / 180);
    std::array<QPointF, 4> vertices = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    for (QPointF& v : vertices) v = QPointF(v.x() + (v.y() - centre.y()) * tx, v.y() + (v.x() - centre.x()) * ty);
    // Skewed corners are no longer right angles, so tangent arcs are needed for the rounding to
    // meet the slanted edges smoothly.
    if (allRound) return buildRoundedPolygonPath(vertices, radii, std::nullopt, true);
    return buildRoundedPolygonPath(vertices, radii, std::span<const CornerStyle>(corners.styles), true);
}

QPainterPath buildRoundedPolygonPath(std::span<const QPointF> vertices, std::span<const double> radii,
                                     std::optional<std::span<const CornerStyle>> styles, bool tangentArcs) {
    QPainterPath path;
    const size_t n = vertices.size();
    if (n == 0) return path;
    std::vector<CornerCut> cuts;
    cuts.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        // Corners beyond the end of `radii` get radius 0 and stay sharp.
        const double radius = i < radii.size() ? radii[i] : 0.0;
        cuts.push_back(cutCorner(vertices[(i + n - 1) % n], vertices[i], vertices[(i + 1) % n], radius, tangentArcs));
    }
    // The walk starts after corner 0 and reaches it last, when k = n wraps to index 0, so its
    // finish ends exactly where the path began.
    path.moveTo(cuts[0].exit);
    for (size_t k = 1; k <= n; ++k) {
        const size_t i = k % n;
        const CornerCut& cut = cuts[i];
        path.lineTo(cut.entry);
        if (!(cut.distance > 0)) continue;
        const CornerStyle style = styles && i < styles->size() ? (*styles)[i] : CornerStyle::round;
        switch (style) {
            case CornerStyle::round:
                if (!std::isfinite(cut.arcRadius))
                    path.lineTo(cut.exit);
                else
                    arcTo(path, cut.exit, cut.arcRadius, cut.clockwise);
                break;
            case CornerStyle::inverted:
                // The notch reverses the sweep and uses the cut distance as radius, which on a
                // right angle centres the arc on the vertex itself.
                arcTo(path, cut.exit, cut.distance, !cut.clockwise);
                break;
            case CornerStyle::chamfer:
                path.lineTo(cut.exit);
                break;
        }
    }
    path.closeSubpath();
    return path;
}

QPainterPath buildStarPath(const QRectF& rect, int pointCount, double innerRatio, double outerRounding,
                           double innerRounding) {
    QPainterPath path;
    if (isEmpty(rect)) return path;
    const int n = std::clamp(pointCount, 3, 20);
    const double inner = clampOr(innerRatio, 0, 1);
    const double outerRound = clampOr(outerRounding, 0, 1);
    const double innerRound = clampOr(innerRounding, 0, 1);
    const QPointF centre = rect.center();
    std::vector<QPointF> vertices;
    vertices.reserve(2 * n);
    for (int i = 0; i < 2 * n; ++i) {
        // Starts at -90 degrees, which is straight up in y-down space, and steps by half a tip: 36
        // degrees for five tips. Even indices are tips and odd ones notches, which the radius
        // choice below relies on.
        const double theta = i * std::numbers::pi / n - std::numbers::pi / 2;
        const double rho = i % 2 == 0 ? 1.0 : inner;
        vertices.emplace_back(centre.x() + rect.width() / 2 * rho * std::cos(theta),
                              centre.y() + rect.height() / 2 * rho * std::sin(theta));
    }
    if (outerRound == 0 && innerRound == 0) {
        path.moveTo(vertices[0]);
        for (size_t i = 1; i < vertices.size(); ++i) path.lineTo(vertices[i]);
        path.closeSubpath();
        return path;
    }
    const size_t count = vertices.size();
    std::vector<double> radii(count);
    for (size_t i = 0; i < count; ++i) {
        const double before = lengthOf(vertices[i] - vertices[(i + count - 1) % count]);
        const double after = lengthOf(vertices[(i + 1) % count] - vertices[i]);
        // A rounding of 1 reaches half the shorter adjoining edge, the most cutCorner would allow:
        // edges of 30 and 40 give 15.
        radii[i] = (i % 2 == 0 ? outerRound : innerRound) * 0.5 * std::min(before, after);
    }
    // Tangent arcs stay off here, so each arc's radius is the cut distance whatever the angle of
    // the tip.
    return buildRoundedPolygonPath(vertices, radii);
}

}  // namespace vd
