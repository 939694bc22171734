/*
 * Builds a list of flame tongues from the path, the style and the seed, then paints that list
 * several times, from a wide blurred glow to a small bright core. tongues makes all the random
 * choices; tongueOutline is a pure function of a tongue and its factors, so the layers of one
 * tongue sway together and stay nested. pointsIn supplies the path in pixels, and tangentAt finds
 * the place and direction for each tongue that sits along it.
 */
#include "engine/generators/corner_art/arts/flame_art.h"

#include "core/geometry/path_metric.h"
#include "framework/canvas/canvas.h"
#include "engine/generators/corner_art/arts/art_fields.h"
#include "engine/generators/noise/seeded_random.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

// Follows the field order in schema(). Since style is an enumerator here, paint names its ArtStyle
// parameter artStyle to keep both reachable.
enum Field : size_t { anchor, pathXY, style, length, width, count, turbulence, jaggedness, glow };
// Matches the order of the choice strings in schema(), since art::choice is compared with these
// values.
enum Style : size_t { rising, outward, candle };

// Alternating x and y as fractions of the canvas width and height. It serves both as the schema
// default and as the fallback in pointsIn.
const std::vector<double>& defaultPath() {
    static const std::vector<double> path{0.18, 0.78, 0.4, 0.7, 0.6, 0.7, 0.82, 0.78};
    return path;
}

constexpr double kPi = std::numbers::pi;

// Treats the contours as one long line: with lengths 100 and 50, distance 120 falls 20 into the
// second. A distance past the end gives the end of the last contour, and only an empty list gives
// no result by itself.
std::optional<PathTangent> tangentAt(const std::vector<PathMetric>& metrics, double distance) {
    if (metrics.empty()) return std::nullopt;
    for (const PathMetric& metric : metrics) {
        if (distance <= metric.length()) return metric.tangentAt(distance);
        distance -= metric.length();
    }
    return metrics.back().tangentAt(metrics.back().length());
}

// Samples the tongue at 25 steps from base (s = 0) to tip (s = 1), building a left and a right
// edge around a swaying centre line. k scales length and width together, u sets the sway and j the
// ripple of the edges.
QPainterPath tongueOutline(const FlameArt::Tongue& t, double k, double u, double j) {
    const QPointF d(std::cos(t.angle), std::sin(t.angle));
    const QPointF normal(-d.y(), d.x());
    const double L = k * t.length, W = k * t.width;
    std::vector<QPointF> left, right;
    for (int i = 0; i <= 24; ++i) {
        const double s = i / 24.0;
        // The s * s factor holds the base at the origin and lets the movement grow toward the tip.
        const double sway = u * W * 1.1 * std::sin(3.2 * s + t.phase) * s * s;
        // About 0.65 W at the base, swelling above it and shrinking to zero at the tip through the
        // (1 - s) factor.
        const double half = std::pow(std::sin((0.12 + 0.88 * s) * kPi), 0.7) * W * (1 - s) * 1.3;
        const double ripple = j * W * 0.35 * std::sin(23 * s + 2.3 * t.phase) * s;
        const QPointF c = t.origin + d * (L * s) + normal * sway;
        // The ripple moves both edges to the same side, so the width stays 2 * half and the two
        // edges still meet in one point at the tip.
        left.push_back(c + normal * (half + ripple));
        right.push_back(c - normal * (half - ripple));
    }
    QPainterPath path;
    path.moveTo(left.front());
    for (size_t i = 1; i < left.size(); ++i) path.lineTo(left[i]);
    // The right edge is walked back from tip to base, so the outline is one loop that does not
    // cross between the sides at each step.
    for (auto it = right.rbegin(); it != right.rend(); ++it) path.lineTo(*it);
    path.closeSubpath();
    return path;
}

// Of the two perpendiculars to the path, returns the one with the smaller sine, which points up
// the screen because y grows downward. A path running right or left therefore gives upward flames
// in both cases.
double outwardAngle(QPointF direction) {
    const double a = std::atan2(direction.y(), direction.x()) - kPi / 2;
    return std::sin(a) >= std::sin(a + kPi) ? a + kPi : a;
}

}  // namespace

const ParamsSchemaPtr& FlameArt::schema() const {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "flame", {artAnchorField(ArtAnchor::center),
                  {"pathXY", ParamFieldKind::doubleListField, Json(defaultPath())},
                  {"style", ParamFieldKind::enumField, Json("rising"), {"rising", "outward", "candle"}},
                  {"length", ParamFieldKind::doubleField, Json(0.3)},
                  {"width", ParamFieldKind::doubleField, Json(0.06)},
                  {"count", ParamFieldKind::intField, Json(12)},
                  {"turbulence", ParamFieldKind::doubleField, Json(0.45)},
                  {"jaggedness", ParamFieldKind::doubleField, Json(0.3)},
                  {"glow", ParamFieldKind::doubleField, Json(0.5)}});
    return instance;
}

std::vector<QPointF> FlameArt::pointsIn(const ParamValues& a, QSizeF size) {
    std::vector<double> xy = art::numbers(a, pathXY);
    if (xy.size() < 4) xy = defaultPath();
    std::vector<QPointF> points;
    // A leftover x without a y at the end of the list is ignored.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) points.emplace_back(xy[i] * size.width(), xy[i + 1] * size.height());
    return points;
}

std::vector<FlameArt::Tongue> FlameArt::tongues(const ParamValues& a, QSizeF size, int64_t seed) {
    SeededRandom random(art::seedOr(seed, kSeedForZero));
    const double m = std::min(size.width(), size.height());
    const std::vector<QPointF> points = pointsIn(a, size);
    const std::vector<PathMetric> metrics = computePathMetrics(art::catmullRom(points));
    double total = 0;
    for (const PathMetric& metric : metrics) total += metric.length();
    const size_t shape = art::choice(a, style);
    const double L = art::clamped(art::number(a, length), 0.02, 2.0);
    const double W = art::clamped(art::number(a, width), 0.005, 0.5);
    std::vector<Tongue> out;
    // Candles are handled before the length check, since they need only the points and not a path
    // between them. Here count has no effect: there is one flame per point.
    if (shape == candle) {
        for (const QPointF& point : points) {
            const double r1 = random.nextDouble(), r2 = random.nextDouble();
            out.push_back({point, -kPi / 2, L * m * (0.85 + 0.15 * r1), 0.9 * W * m, 1000 * r2});
        }
        return out;
    }
    // Painting the remaining styles needs a path of some length; NaN coordinates count as none.
    if (!(total > 0)) return out;
    const int64_t N = std::clamp<int64_t>(art::integer(a, count), 1, 200);
    for (int64_t i = 0; i < N; ++i) {
        const double r1 = random.nextDouble();
        // Each tongue stays between 20% and 80% of its own slot, which looks irregular but
        // prevents two from coinciding. With a total of 600 and 12 tongues, the first lands
        // between 10 and 40 and the second between 60 and 90.
        const double s = (double(i) + 0.2 + 0.6 * r1) * total / double(N);
        const std::optional<PathTangent> tangent = tangentAt(metrics, s);
        if (!tangent) continue;
        const double angle = shape == rising ? -kPi / 2 : outwardAngle(tangent->vector);
        // 0 in the middle of the path and 1 at its ends, so middle tongues get a length factor of
        // 0.8 to 1.1 and end tongues 0.45 to 0.75.
        const double e = std::abs(2 * s / total - 1);
        const double r2 = random.nextDouble(), r3 = random.nextDouble(), r4 = random.nextDouble();
        out.push_back({tangent->position, angle, L * m * (0.45 + 0.35 * (1 - e) + 0.3 * r2), W * m * (0.8 + 0.5 * r3),
                       1000 * r4});
    }
    return out;
}

void FlameArt::paint(Canvas& canvas, QSizeF size, const ParamValues& a, const ArtStyle& artStyle,
                     int64_t seed) const {
    // Written as a negated test so that NaN sizes are turned away too. The ramp is checked only
    // once there is something to paint.
    if (!(size.width() > 0 && size.height() > 0)) return;
    const std::vector<Tongue> made = tongues(a, size, seed);
    if (made.empty()) return;
    art::requireRamp(artStyle, "flame");
    const uint32_t core = artStyle.ramp[0], middle = art::rampAt(artStyle, 1), outer = art::rampAt(artStyle, 2);
    const double u = art::clamped(art::number(a, turbulence), 0, 1);
    const double j = art::clamped(art::number(a, jaggedness), 0, 1);
    const double g = art::clamped(art::number(a, glow), 0, 1);
    const double o = artStyle.opacity;
    // The glow outline is enlarged and has no ripple, which the blur would hide. Additive blending
    // makes overlapping glows brighten each other.
    if (g > 0) {
        for (const Tongue& t : made) {
            Paint paint = Paint::fill(applyOpacity(outer, 0.55 * g * o));
            paint.blendMode = BlendMode::plus;
            paint.maskFilter = MaskFilter::blur(BlurStyle::normal, t.width * (1.6 * g + 0.8));
            canvas.drawPath(tongueOutline(t, 1.25, u, 0), paint);
        }
    }
    // Each layer is finished for all tongues before the next begins; painting tongue by tongue
    // would let a neighbour's body cover a finished core.
    for (const Tongue& t : made) canvas.drawPath(tongueOutline(t, 1, u, j), Paint::fill(applyOpacity(outer, 0.92 * o)));
    for (const Tongue& t : made)
        canvas.drawPath(tongueOutline(t, 0.7, u, 0.7 * j), Paint::fill(applyOpacity(middle, 0.95 * o)));
    for (const Tongue& t : made) {
        Paint paint = Paint::fill(applyOpacity(core, o));
        paint.maskFilter = MaskFilter::blur(BlurStyle::normal, 0.08 * t.width);
        canvas.drawPath(tongueOutline(t, 0.38, u, 0.3 * j), paint);
    }
    // Uses the same factors as the body layer, so the line lies exactly on the visible edge.
    if (artStyle.accentLine) {
        const double m = std::min(size.width(), size.height());
        for (const Tongue& t : made)
            canvas.drawPath(tongueOutline(t, 1, u, j),
                            Paint::stroke(applyOpacity(*artStyle.accentLine, o), std::max(1.0, 0.002 * m)));
    }
}

}  // namespace vd
