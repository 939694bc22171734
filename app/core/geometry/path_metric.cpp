#include "core/geometry/path_metric.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

using Segment = PathMetric::Segment;
using Sample = PathMetric::Sample;

// Flattening tolerance (path units) for measuring curves, and the limits of subdivision.
constexpr double kTolerance = 0.002;
constexpr int kMinDepth = 2;
constexpr int kMaxDepth = 16;

double distanceBetween(QPointF a, QPointF b) {
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

QPointF pointAt(const Segment& s, double t) {
    if (!s.cubic) return s.p0 + t * (s.p3 - s.p0);
    const double u = 1 - t;
    return u * u * u * s.p0 + 3 * u * u * t * s.p1 + 3 * u * t * t * s.p2 + t * t * t * s.p3;
}

QPointF derivativeAt(const Segment& s, double t) {
    if (!s.cubic) return s.p3 - s.p0;
    const double u = 1 - t;
    return 3 * (u * u * (s.p1 - s.p0) + 2 * u * t * (s.p2 - s.p1) + t * t * (s.p3 - s.p2));
}

// The part of a segment between parameters a and b, by de Casteljau.
Segment subSegment(const Segment& s, double a, double b) {
    if (!s.cubic) return {false, pointAt(s, a), {}, {}, pointAt(s, b)};
    auto splitRight = [](const Segment& c, double t) {
        const QPointF p01 = c.p0 + t * (c.p1 - c.p0), p12 = c.p1 + t * (c.p2 - c.p1), p23 = c.p2 + t * (c.p3 - c.p2);
        const QPointF p012 = p01 + t * (p12 - p01), p123 = p12 + t * (p23 - p12);
        const QPointF mid = p012 + t * (p123 - p012);
        return Segment{true, mid, p123, p23, c.p3};
    };
    auto splitLeft = [](const Segment& c, double t) {
        const QPointF p01 = c.p0 + t * (c.p1 - c.p0), p12 = c.p1 + t * (c.p2 - c.p1), p23 = c.p2 + t * (c.p3 - c.p2);
        const QPointF p012 = p01 + t * (p12 - p01), p123 = p12 + t * (p23 - p12);
        const QPointF mid = p012 + t * (p123 - p012);
        return Segment{true, c.p0, p01, p012, mid};
    };
    const Segment right = a > 0 ? splitRight(s, a) : s;
    if (b >= 1) return right;
    const double local = a >= 1 ? 1.0 : (b - a) / (1 - a);
    return splitLeft(right, local);
}

class ContourBuilder {
  public:
    explicit ContourBuilder(QPointF start) : _start(start), _current(start) {}

    void lineTo(QPointF p) {
        _segments.push_back({false, _current, {}, {}, p});
        const double length = distanceBetween(_current, p);
        if (length > 0) {
            _length += length;
            _samples.push_back({_length, _segments.size() - 1, 1.0});
        }
        _current = p;
    }

    void cubicTo(QPointF c1, QPointF c2, QPointF p) {
        _segments.push_back({true, _current, c1, c2, p});
        measure(_segments.back(), _segments.size() - 1, 0, 1, _current, p, 0);
        _current = p;
    }

    bool empty() const { return _segments.empty(); }
    double length() const { return _length; }
    bool closed() const {
        const double scale = std::max({1.0, std::abs(_start.x()), std::abs(_start.y())});
        return distanceBetween(_start, _current) <= 1e-9 * scale;
    }
    std::vector<Segment> takeSegments() { return std::move(_segments); }
    std::vector<Sample> takeSamples() { return std::move(_samples); }

  private:
    void measure(const Segment& s, size_t index, double t0, double t1, QPointF a, QPointF b, int depth) {
        const double tm = (t0 + t1) / 2;
        const QPointF m = pointAt(s, tm);
        const bool flat = distanceBetween(m, (a + b) / 2) <= kTolerance;
        if (depth >= kMaxDepth || (depth >= kMinDepth && flat)) {
            const double length = distanceBetween(a, b);
            if (length > 0) {
                _length += length;
                _samples.push_back({_length, index, t1});
            }
            return;
        }
        measure(s, index, t0, tm, a, m, depth + 1);
        measure(s, index, tm, t1, m, b, depth + 1);
    }

    QPointF _start;
    QPointF _current;
    std::vector<Segment> _segments;
    std::vector<Sample> _samples;
    double _length = 0;
};

}  // namespace

PathMetric::Location PathMetric::locate(double distance) const {
    const auto it = std::lower_bound(_samples.begin(), _samples.end(), distance,
                                     [](const Sample& s, double d) { return s.distance < d; });
    const Sample& hit = it == _samples.end() ? _samples.back() : *it;
    double previousDistance = 0;
    double previousT = 0;
    if (it != _samples.begin() && it != _samples.end()) {
        const Sample& before = *(it - 1);
        previousDistance = before.distance;
        if (before.segment == hit.segment) previousT = before.t;
    }
    const double span = hit.distance - previousDistance;
    const double fraction = span > 0 ? std::clamp((distance - previousDistance) / span, 0.0, 1.0) : 1.0;
    return {hit.segment, previousT + (hit.t - previousT) * fraction};
}

void PathMetric::appendPiece(QPainterPath& path, size_t segment, double from, double to) const {
    const Segment piece = subSegment(_segments[segment], from, to);
    if (piece.cubic) {
        path.cubicTo(piece.p1, piece.p2, piece.p3);
    } else {
        path.lineTo(piece.p3);
    }
}

QPainterPath PathMetric::extractPath(double start, double end) const {
    QPainterPath path;
    start = std::max(start, 0.0);
    end = std::min(end, _length);
    if (!(start <= end) || _samples.empty()) return path;
    const Location from = locate(start);
    const Location to = locate(end);
    path.moveTo(pointAt(_segments[from.segment], from.t));
    if (from.segment == to.segment) {
        appendPiece(path, from.segment, from.t, to.t);
        return path;
    }
    appendPiece(path, from.segment, from.t, 1.0);
    for (size_t i = from.segment + 1; i < to.segment; ++i) appendPiece(path, i, 0.0, 1.0);
    appendPiece(path, to.segment, 0.0, to.t);
    return path;
}

std::optional<PathTangent> PathMetric::tangentAt(double distance) const {
    if (_samples.empty() || std::isnan(distance)) return std::nullopt;
    const Location at = locate(std::clamp(distance, 0.0, _length));
    const Segment& s = _segments[at.segment];
    QPointF direction = derivativeAt(s, at.t);
    // A handle lying on its end point gives no derivative there; the chord to the far
    // control shows the direction instead.
    if (direction.isNull()) direction = at.t < 0.5 ? s.p2 - s.p0 : s.p3 - s.p1;
    const double length = std::hypot(direction.x(), direction.y());
    if (!(length > 0)) return std::nullopt;
    return PathTangent{pointAt(s, at.t), direction / length};
}

std::vector<PathMetric> computePathMetrics(const QPainterPath& path) {
    std::vector<PathMetric> metrics;
    std::optional<ContourBuilder> contour;
    auto finish = [&]() {
        if (contour && contour->length() > 0) {
            PathMetric metric;
            metric._length = contour->length();
            metric._closed = contour->closed();
            metric._segments = contour->takeSegments();
            metric._samples = contour->takeSamples();
            metrics.push_back(std::move(metric));
        }
        contour.reset();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            finish();
            contour.emplace(QPointF(e));
        } else if (e.isLineTo()) {
            if (!contour) contour.emplace(QPointF());
            contour->lineTo(e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            if (!contour) contour.emplace(QPointF());
            contour->cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
    finish();
    return metrics;
}

}  // namespace vd
