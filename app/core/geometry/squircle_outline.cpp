/*
 * Builds a rounded rectangle with smoothed corners as a list of segments, and turns that list into
 * a painter path or SVG text. cornerMetrics works out the lengths and angles of one corner, and
 * squircleOutline applies them to all four by mirroring the offsets. Both converters walk the same
 * list, so the drawn shape and the text describe the same outline, apart from the text's rounding.
 */
#include "core/geometry/squircle_outline.h"

#include "core/geometry/path_shapes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

struct CornerMetrics {
    double r, ext, t1, t2, t3, t4, beta, arc;
};

// Solves one corner. `ext` is how far the corner reaches along a side, `beta` the angle each
// transition turns and `arc` what the circle keeps, so beta + arc + beta is 90 degrees. With
// shortest 100, radius 20 and smoothness 0.6, ext is 32, beta 27 and arc 36 degrees.
CornerMetrics cornerMetrics(double radius, double smoothness, double shortest) {
    const double r = std::max(0.0, std::min(radius, shortest / 2));
    const double k = std::clamp(smoothness, 0.0, 1.0);
    const double ext = std::min(shortest / 2, (1 + k) * r);
    const double q = shortest / 4;
    // Falls from 1 at a quarter of the shortest side to 0 at half. At radius 50 of 100 beta is 0
    // and arc 90 degrees, a plain quarter circle. A zero side gives r = q = 0 and takes the first
    // branch, avoiding 0 / 0.
    const double f = r <= q ? 1.0 : 1 - (r - q) / q;
    const double beta = 45 * k * f * kDegree;
    const double arc = 90 * (1 - k * f) * kDegree;
    // t3 and t4 are the last step of the transition along and away from the side. Their slope is
    // tan(beta), the arc's direction where it begins, so the join has no kink.
    const double t3 = r * std::tan(beta / 2) * std::cos(beta);
    const double t4 = t3 * std::tan(beta);
    const double chord = std::sin(arc / 2) * r * std::numbers::sqrt2;
    // What remains of ext after the arc's extent and the last step is split in three, two parts
    // going to t1 and one to t2.
    const double t2 = (ext - chord - t3 - t4) / 3;
    return {r, ext, 2 * t2, t2, t3, t4, beta, arc};
}

OutlineSegment line(QPointF end) {
    return {false, {}, {}, end};
}
OutlineSegment curve(QPointF c1, QPointF c2, QPointF end) {
    return {true, c1, c2, end};
}

// One cubic for the circular arc (angles in radians, y downwards).
OutlineSegment arcSegment(QPointF centre, double radius, double start, double sweep) {
    const ArcCubic arc = arcCubic(centre, radius, start, sweep);
    return curve(arc.control1, arc.control2, arc.end);
}

}  // namespace

SquircleOutline squircleOutline(const QRectF& rect, double cornerRadius, double smoothness) {
    const double shortest = std::min(rect.width(), rect.height());
    const CornerMetrics m = cornerMetrics(cornerRadius, smoothness, shortest);
    const double L = rect.left(), T = rect.top(), R = rect.right(), B = rect.bottom();
    const double ext = m.ext, t1 = m.t1, t2 = m.t2, t3 = m.t3, t4 = m.t4, r = m.r;
    const double quarter = 90 * kDegree;

    SquircleOutline outline{{rect.center().x(), T}, {}};
    auto& s = outline.segments;
    s.push_back(line({R - ext, T}));
    s.push_back(curve({R - ext + t1, T}, {R - ext + t1 + t2, T}, {R - ext + t1 + t2 + t3, T + t4}));
    s.push_back(arcSegment({R - r, T + r}, r, m.beta - quarter, m.arc));
    // The first transition mirrored: it leaves the arc along its tangent and flattens into the
    // side at distance ext.
    s.push_back(curve({R, T + ext - t1 - t2}, {R, T + ext - t1}, {R, T + ext}));
    s.push_back(line({R, B - ext}));
    s.push_back(curve({R, B - ext + t1}, {R, B - ext + t1 + t2}, {R - t4, B - ext + t1 + t2 + t3}));
    s.push_back(arcSegment({R - r, B - r}, r, m.beta, m.arc));
    s.push_back(curve({R - ext + t1 + t2, B}, {R - ext + t1, B}, {R - ext, B}));
    s.push_back(line({L + ext, B}));
    s.push_back(curve({L + ext - t1, B}, {L + ext - t1 - t2, B}, {L + ext - t1 - t2 - t3, B - t4}));
    s.push_back(arcSegment({L + r, B - r}, r, quarter + m.beta, m.arc));
    s.push_back(curve({L, B - ext + t1 + t2}, {L, B - ext + t1}, {L, B - ext}));
    s.push_back(line({L, T + ext}));
    s.push_back(curve({L, T + ext - t1}, {L, T + ext - t1 - t2}, {L + t4, T + ext - t1 - t2 - t3}));
    s.push_back(arcSegment({L + r, T + r}, r, 2 * quarter + m.beta, m.arc));
    s.push_back(curve({L + ext - t1 - t2, T}, {L + ext - t1, T}, {L + ext, T}));
    return outline;
}

QPainterPath pathFromOutline(const SquircleOutline& outline) {
    QPainterPath path;
    path.moveTo(outline.start);
    for (const OutlineSegment& segment : outline.segments) {
        if (segment.curve) {
            path.cubicTo(segment.control1, segment.control2, segment.end);
        } else {
            path.lineTo(segment.end);
        }
    }
    // The last segment stops at the left end of the top side, so closing draws the line back to
    // its centre.
    path.closeSubpath();
    return path;
}

// to_chars, not printf: Qt applications take LC_NUMERIC from the environment, which may
// write a decimal comma.
std::string formatSvgNumber(double value) {
    // Large enough for any double: a sign, up to 309 digits, the point and two decimals.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

std::string svgFromOutline(const SquircleOutline& outline) {
    auto point = [](QPointF p) { return formatSvgNumber(p.x()) + " " + formatSvgNumber(p.y()); };
    std::string text = "M" + point(outline.start) + " ";
    for (const OutlineSegment& segment : outline.segments) {
        if (segment.curve) {
            text += "C" + point(segment.control1) + " " + point(segment.control2) + " " + point(segment.end) + " ";
        } else {
            text += "L" + point(segment.end) + " ";
        }
    }
    return text + "Z";
}

}  // namespace vd
