/*
 * Turns a centre line and a set of widths into one fillable path. The line is sampled at equal
 * arc-length steps, more densely the sharper it bends, and each sample carries a point, a unit
 * tangent and a distance. Samples before the neck, plus one interpolated exactly there, are offset
 * sideways into the shaft outline; the head is a four-point polygon placed from the last sample.
 * Nothing is shared between calls, and an empty sample list or a failed size check ends in no
 * path.
 */
#include "layers/line/tapered_arrow.h"

#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

constexpr int baseSamples = 96;
constexpr int chordSteps = 200;

double lengthOf(QPointF v) { return std::hypot(v.x(), v.y()); }

// Below 1e-4 a vector has no dependable direction, and dividing by its length could give NaN, so
// the caller's fallback stands in.
QPointF unitOr(QPointF v, QPointF fallback) {
    const double size = lengthOf(v);
    return size >= 1e-4 ? v / size : fallback;
}

QPointF quadraticAt(QPointF a, QPointF c, QPointF b, double s) {
    return (1 - s) * (1 - s) * a + 2 * (1 - s) * s * c + s * s * b;
}

std::vector<CurveSample> sampleStraight(QPointF start, QPointF end, int count) {
    const QPointF d = end - start;
    const double total = lengthOf(d);
    if (total < 0.001) return {};
    std::vector<CurveSample> samples;
    samples.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double f = double(i) / (count - 1);
        samples.push_back({start + f * d, d / total, f * total});
    }
    return samples;
}

// Equal steps of the parameter are not equal steps of length on a quadratic, so 200 chords first
// build a table of cumulative length, which is then inverted for each target distance. The index
// only moves forward because the targets increase.
std::vector<CurveSample> sampleQuadratic(QPointF start, QPointF control, QPointF end, int count) {
    std::array<double, chordSteps + 1> chords{};
    QPointF previous = start;
    for (int i = 1; i <= chordSteps; ++i) {
        const QPointF point = quadraticAt(start, control, end, double(i) / chordSteps);
        chords[i] = chords[i - 1] + lengthOf(point - previous);
        previous = point;
    }
    const double total = chords[chordSteps];
    if (total < 0.001) return {};
    std::vector<CurveSample> samples;
    samples.reserve(count);
    int i = 0;
    for (int j = 0; j < count; ++j) {
        const double a = double(j) / (count - 1) * total;
        while (i + 1 <= chordSteps && chords[i + 1] < a) ++i;
        const double lo = chords[i];
        const double hi = i < chordSteps ? chords[i + 1] : total;
        const double f = hi - lo < 1e-4 ? 0 : std::clamp((a - lo) / (hi - lo), 0.0, 1.0);
        const double s = (i + f) / chordSteps;
        // The derivative of the curve; it vanishes at s = 0 when the control point sits on the
        // start, and the tangent then falls back to (1, 0).
        const QPointF tangent = 2 * (1 - s) * (control - start) + 2 * s * (end - control);
        samples.push_back({quadraticAt(start, control, end, s), unitOr(tangent, QPointF(1, 0)), a});
    }
    return samples;
}

// Needs a non-empty list. The two early returns leave a distance strictly inside the range, so the
// search starts at 1 and stops before the end.
CurveSample sampleAtDistance(const std::vector<CurveSample>& samples, double distance) {
    if (distance <= samples.front().distance) return samples.front();
    if (distance >= samples.back().distance) return samples.back();
    size_t i = 1;
    while (samples[i].distance < distance) ++i;
    const CurveSample& a = samples[i - 1];
    const CurveSample& b = samples[i];
    const double span = b.distance - a.distance;
    const double f = span >= 1e-4 ? (distance - a.distance) / span : 0;
    const QPointF tangent = a.tangent + f * (b.tangent - a.tangent);
    return {a.point + f * (b.point - a.point), unitOr(tangent, a.tangent), distance};
}

// Turning angle between the two neighbours' tangents divided by the arc length between them; the
// first and last samples lack a neighbour and count as straight.
double curvatureAt(const std::vector<CurveSample>& samples, size_t i) {
    if (i == 0 || i + 1 >= samples.size()) return 0;
    const double ds = samples[i + 1].distance - samples[i - 1].distance;
    if (ds < 1e-9) return 0;
    const QPointF a = samples[i - 1].tangent, b = samples[i + 1].tangent;
    return std::atan2(std::abs(a.x() * b.y() - a.y() * b.x()), a.x() * b.x() + a.y() * b.y()) / ds;
}

// Twice the enclosed area; the caller needs just the sign, which tells the winding direction.
double signedArea(const QPolygonF& points) {
    double sum = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF& p = points[i];
        const QPointF& q = points[(i + 1) % points.size()];
        sum += p.x() * q.y() - q.x() * p.y();
    }
    return sum;
}

void addContour(QPainterPath& path, const QPolygonF& points) {
    path.addPolygon(points);
    path.closeSubpath();
}

QPointF normalOf(QPointF t) { return QPointF(-t.y(), t.x()); }

// Runs out along the +normal side, back along the other, then closes the tail with a half circle.
QPolygonF shaftOutline(const std::vector<CurveSample>& shaft, double neck, double tailHalf, double maxHalf) {
    std::vector<double> half(shaft.size());
    for (size_t k = 0; k < shaft.size(); ++k) {
        const double f = std::clamp(shaft[k].distance / neck, 0.0, 1.0);
        half[k] = tailHalf + std::pow(f, 1.6) * (maxHalf - tailHalf);
        const double kappa = curvatureAt(shaft, k);
        // Offsetting by more than the radius of curvature, 1 / kappa, would fold the inner edge
        // over itself, so the half width stays at 92% of it.
        if (kappa > 0) half[k] = std::min(half[k], 0.92 / kappa);
    }
    QPolygonF outline;
    for (size_t k = 0; k < shaft.size(); ++k) outline << shaft[k].point + half[k] * normalOf(shaft[k].tangent);
    for (size_t k = shaft.size(); k-- > 0;) outline << shaft[k].point - half[k] * normalOf(shaft[k].tangent);
    const QPointF n0 = normalOf(shaft[0].tangent), t0 = shaft[0].tangent;
    for (int j = 1; j <= 7; ++j) {
        // Steps 1 to 7 of eight sweep behind the tail; steps 0 and 8 are already in the outline as
        // its last and first side points.
        const double theta = j * std::numbers::pi / 8;
        outline << shaft[0].point - half[0] * (std::cos(theta) * n0 + std::sin(theta) * t0);
    }
    return outline;
}

}  // namespace

int taperSampleCountFor(QPointF start, QPointF end, std::optional<QPointF> controlPoint) {
    if (!controlPoint) return baseSamples;
    const QPointF a = *controlPoint - start, b = end - *controlPoint;
    const double la = lengthOf(a), lb = lengthOf(b);
    if (la < 1e-6 || lb < 1e-6) return baseSamples;
    const double c = std::clamp((a.x() * b.x() + a.y() * b.y()) / (la * lb), -1.0, 1.0);
    const double theta = std::acos(c);
    // Legs at a right angle give (0.5 + 1) * 96 = 144 samples.
    return std::clamp(int(std::lround((theta / std::numbers::pi + 1) * baseSamples)), baseSamples, 3 * baseSamples);
}

std::vector<CurveSample> sampleBaseCurve(QPointF start, QPointF end, std::optional<QPointF> controlPoint, int count) {
    // Both samplers divide by count - 1, so fewer than two samples is refused here.
    if (count < 2) return {};
    return controlPoint ? sampleQuadratic(start, *controlPoint, end, count) : sampleStraight(start, end, count);
}

std::optional<QPainterPath> buildTaperedArrowPath(QPointF start, QPointF end, std::optional<QPointF> controlPoint,
                                                  const TaperedArrowSpec& spec) {
    const double h = spec.headLength, wh = spec.headWidth, s = spec.strokeWidth;
    if (s <= 0 || h <= 0 || wh <= 0 || wh < s) return std::nullopt;
    const std::vector<CurveSample> samples =
        sampleBaseCurve(start, end, controlPoint, taperSampleCountFor(start, end, controlPoint));
    if (samples.size() < 2) return std::nullopt;
    const double total = samples.back().distance;
    if (total < 1.5 * h) return std::nullopt;
    const QPointF t = samples.back().tangent, n = normalOf(t);
    // Tip, back corner, notch, other back corner; the notch lies 0.62 of the head length behind
    // the tip, where the shaft ends.
    QPolygonF head{end, end - h * t - wh / 2 * n, end - 0.62 * h * t, end - h * t + wh / 2 * n};
    const double neck = total - 0.62 * h;
    if (!(neck > 0.001)) return std::nullopt;
    // At the notch the head is 0.62 * wh / 2 = 0.31 * wh to each side; 90% of that keeps the
    // shaft's end inside the head.
    const double maxHalf = std::min(s / 2, wh * 0.31 * 0.9);
    // Taper 0 leaves the shaft evenly wide; taper 1 narrows the tail to 12%, so a half width of 2
    // becomes 0.24.
    const double tailHalf = (1 - 0.88 * std::clamp(spec.taper, 0.0, 1.0)) * maxHalf;
    std::vector<CurveSample> shaft;
    for (const CurveSample& sample : samples) {
        if (!(sample.distance < neck)) break;
        shaft.push_back(sample);
    }
    if (shaft.empty()) return std::nullopt;
    shaft.push_back(sampleAtDistance(samples, neck));
    const QPolygonF outline = shaftOutline(shaft, neck, tailHalf, maxHalf);
    // Shaft and head overlap near the neck. Wound in opposite directions, they would cancel there
    // under the winding rule and leave a hole.
    if (signedArea(head) * signedArea(outline) < 0) std::reverse(head.begin(), head.end());
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    addContour(path, outline);
    addContour(path, head);
    return path;
}

}  // namespace vd
