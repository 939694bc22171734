#include "core/geometry/freehand_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace freehand {

// How quickly simulated pressure follows the pen's speed.
constexpr double kPressureRate = 0.275;
// A half turn a hair past pi, so caps close without a seam.
constexpr double kHalfTurn = std::numbers::pi + 0.0001;

struct Sample {
    QPointF point;
    double pressure = 0.5;
    QPointF vector;  // unit, towards the previous sample
    double distance = 0;
    double runningLength = 0;
};

double dot(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }
double length(QPointF a) { return std::hypot(a.x(), a.y()); }
QPointF unit(QPointF a) {
    const double l = length(a);
    return l > 0 ? a / l : QPointF();
}
QPointF perpendicular(QPointF a) { return {a.y(), -a.x()}; }
QPointF lerp(QPointF a, QPointF b, double t) { return a + (b - a) * t; }
double distanceSquared(QPointF a, QPointF b) { return dot(a - b, a - b); }

QPointF rotateAround(QPointF p, QPointF centre, double radians) {
    const double s = std::sin(radians), c = std::cos(radians);
    const QPointF d = p - centre;
    return {d.x() * c - d.y() * s + centre.x(), d.x() * s + d.y() * c + centre.y()};
}

double apply(const std::function<double(double)>& easing, double t) { return easing ? easing(t) : t; }

// Two points become five so that a short stroke still has a direction to follow; one point
// gains a neighbour a pixel away.
std::vector<FreehandPoint> padded(std::vector<FreehandPoint> points) {
    if (points.size() == 1) {
        const FreehandPoint& p = points.front();
        points.push_back({p.x + 1, p.y + 1, p.pressure});
    } else if (points.size() == 2) {
        const FreehandPoint a = points[0], b = points[1];
        points.resize(1);
        for (int i = 1; i < 5; ++i) {
            const double t = i / 4.0;
            std::optional<double> pressure;
            if (a.pressure && b.pressure) pressure = *a.pressure + (*b.pressure - *a.pressure) * t;
            points.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, pressure});
        }
    }
    return points;
}

// The input eased along by streamline, with each sample's direction and running length. Points
// are dropped until the stroke is one pen size long, so a hesitant start does not blot.
std::vector<Sample> samplesOf(const std::vector<FreehandPoint>& input, const FreehandOptions& options) {
    const std::vector<FreehandPoint> points = padded(input);
    const double t = 0.15 + (1 - options.streamline) * 0.85;
    const auto pressureOf = [](const FreehandPoint& p, double fallback) {
        return p.pressure && *p.pressure >= 0 ? *p.pressure : fallback;
    };
    std::vector<Sample> samples{{QPointF(points[0].x, points[0].y), pressureOf(points[0], 0.25), {1, 1}, 0, 0}};
    bool longEnough = false;
    double running = 0;
    const size_t last = points.size() - 1;
    for (size_t i = 1; i <= last; ++i) {
        const QPointF target(points[i].x, points[i].y);
        const QPointF prev = samples.back().point;
        const QPointF point = options.complete && i == last ? target : lerp(prev, target, t);
        if (point == prev) continue;
        const double distance = length(point - prev);
        running += distance;
        if (i < last && !longEnough) {
            if (running < options.size) continue;
            longEnough = true;
        }
        samples.push_back({point, pressureOf(points[i], 0.5), unit(prev - point), distance, running});
    }
    samples[0].vector = samples.size() > 1 ? samples[1].vector : QPointF();
    return samples;
}

double radiusOf(const FreehandOptions& o, double pressure) {
    return o.size * apply(o.pressureEasing, 0.5 - o.thinning * (0.5 - pressure));
}

double simulatedPressure(double previous, double distance, double size) {
    const double speed = std::min(1.0, distance / size);
    const double rest = std::min(1.0, 1 - speed);
    return std::min(1.0, previous + (rest - previous) * (speed * kPressureRate));
}

struct Sides {
    std::vector<QPointF> left, right;
    double firstRadius = -1;
    double radius = 0;
};

// Both edges of the stroke: each sample pushed out by its radius across its direction, a half
// turn around sharp corners, and points closer than the smoothing distance skipped.
Sides sidesOf(const std::vector<Sample>& samples, const FreehandOptions& o, double taperStart, double taperEnd) {
    const double total = samples.back().runningLength;
    const double minDistance = std::pow(o.size * o.smoothing, 2);
    const auto startEase = [&](double t) { return o.start.easing ? o.start.easing(t) : t * (2 - t); };
    const auto endEase = [&](double t) { return o.end.easing ? o.end.easing(t) : std::pow(t - 1, 3) + 1; };
    double previousPressure = samples[0].pressure;
    for (size_t i = 0; i < std::min<size_t>(10, samples.size()); ++i) {
        double pressure = samples[i].pressure;
        if (o.simulatePressure) pressure = simulatedPressure(previousPressure, samples[i].distance, o.size);
        previousPressure = (previousPressure + pressure) / 2;
    }
    Sides sides;
    sides.radius = radiusOf(o, samples.back().pressure);
    QPointF previousVector = samples[0].vector;
    QPointF pl = samples[0].point, pr = pl, tl = pl, tr = pl;
    bool previousSharp = false;
    const size_t n = samples.size();
    for (size_t i = 0; i < n; ++i) {
        const Sample& s = samples[i];
        // The last few pixels are pen noise; the final point itself stays.
        if (i < n - 1 && total - s.runningLength < 3) continue;
        double pressure = s.pressure;
        if (o.thinning != 0) {
            if (o.simulatePressure) pressure = simulatedPressure(previousPressure, s.distance, o.size);
            sides.radius = radiusOf(o, pressure);
        } else {
            sides.radius = o.size / 2;
        }
        if (sides.firstRadius < 0) sides.firstRadius = sides.radius;
        const double ts = s.runningLength < taperStart ? startEase(s.runningLength / taperStart) : 1;
        const double te = total - s.runningLength < taperEnd ? endEase((total - s.runningLength) / taperEnd) : 1;
        sides.radius = std::max(0.01, sides.radius * std::min(ts, te));

        const QPointF nextVector = (i < n - 1 ? samples[i + 1] : s).vector;
        const double nextDot = i < n - 1 ? dot(s.vector, nextVector) : 1.0;
        const bool sharp = dot(s.vector, previousVector) < 0 && !previousSharp;
        const bool nextSharp = nextDot < 0;
        if (sharp || nextSharp) {
            const QPointF offset = perpendicular(previousVector) * sides.radius;
            for (int step = 0; step <= 13; ++step) {
                const double t = step / 13.0;
                tl = rotateAround(s.point - offset, s.point, kHalfTurn * t);
                tr = rotateAround(s.point + offset, s.point, -kHalfTurn * t);
                sides.left.push_back(tl);
                sides.right.push_back(tr);
            }
            pl = tl;
            pr = tr;
            if (nextSharp) previousSharp = true;
            continue;
        }
        previousSharp = false;
        if (i == n - 1) {
            const QPointF offset = perpendicular(s.vector) * sides.radius;
            sides.left.push_back(s.point - offset);
            sides.right.push_back(s.point + offset);
            continue;
        }
        const QPointF offset = perpendicular(lerp(nextVector, s.vector, nextDot)) * sides.radius;
        tl = s.point - offset;
        if (i <= 1 || distanceSquared(pl, tl) > minDistance) sides.left.push_back(pl = tl);
        tr = s.point + offset;
        if (i <= 1 || distanceSquared(pr, tr) > minDistance) sides.right.push_back(pr = tr);
        previousPressure = pressure;
        previousVector = s.vector;
    }
    return sides;
}

std::vector<QPointF> dotOf(QPointF centre, QPointF towards, double radius) {
    const QPointF start = centre + unit(perpendicular(centre - towards)) * -radius;
    std::vector<QPointF> ring;
    for (int step = 1; step <= 13; ++step) ring.push_back(rotateAround(start, centre, kHalfTurn * 2 * step / 13.0));
    return ring;
}

}  // namespace freehand

std::vector<QPointF> freehandOutline(const std::vector<FreehandPoint>& points, const FreehandOptions& options) {
    using namespace freehand;
    if (points.empty() || !(options.size > 0)) return {};
    const std::vector<Sample> samples = samplesOf(points, options);
    const double total = samples.back().runningLength;
    const double taperStart = options.start.taper ? std::max(options.size, total) : 0;
    const double taperEnd = options.end.taper ? std::max(options.size, total) : 0;
    Sides sides = sidesOf(samples, options, taperStart, taperEnd);
    const QPointF first = samples.front().point;
    const QPointF last = samples.size() > 1 ? samples.back().point : first + QPointF(1, 1);
    if (samples.size() == 1) {
        if (!(taperStart > 0 || taperEnd > 0) || options.complete)
            return dotOf(first, last, sides.firstRadius >= 0 ? sides.firstRadius : sides.radius);
        return {};
    }
    std::vector<QPointF> startCap, endCap;
    if (taperStart > 0) {
        // A tapered start ends in a point already.
    } else if (options.start.cap) {
        for (int step = 1; step <= 13; ++step)
            startCap.push_back(rotateAround(sides.right.front(), first, kHalfTurn * step / 13.0));
    } else {
        const QPointF across = sides.left.front() - sides.right.front();
        startCap = {first - across * 0.5, first - across * 0.51, first + across * 0.51, first + across * 0.5};
    }
    const QPointF direction = perpendicular(-samples.back().vector);
    const double radius = sides.radius;
    if (taperEnd > 0) {
        endCap.push_back(last);
    } else if (options.end.cap) {
        const QPointF start = last + direction * radius;
        for (int step = 1; step < 29; ++step) endCap.push_back(rotateAround(start, last, kHalfTurn * 3 * step / 29.0));
    } else {
        endCap = {last + direction * radius, last + direction * (radius * 0.99), last - direction * (radius * 0.99),
                  last - direction * radius};
    }
    std::vector<QPointF> outline = std::move(sides.left);
    outline.insert(outline.end(), endCap.begin(), endCap.end());
    outline.insert(outline.end(), sides.right.rbegin(), sides.right.rend());
    outline.insert(outline.end(), startCap.begin(), startCap.end());
    return outline;
}

}  // namespace vd
