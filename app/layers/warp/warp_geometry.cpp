/*
 * Maps unit parameters to warped positions and lays them on a rectangle. warpPoint is the centre:
 * it evaluates the spec's lattice through warpPatch, or else a preset formula through warpUnit,
 * followed by perspective. The position builders and warpEnvelope both go through it, so meshes
 * and envelopes follow the same mapping. The only shared state is a one-entry, mutex-guarded memo
 * of the last envelope.
 */
#include "layers/warp/warp_geometry.h"

#include "framework/threads/mutex.h"
#include "layers/warp/warp_patch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace vd {
namespace {

constexpr double kPi = std::numbers::pi;

// Shifts a point vertically by a mix of two edge displacements: top counts fully at t = 0, bottom
// at t = 1. With top -0.4, bottom 0 and t 0.25 the result is 0.25 - 0.3 = -0.05.
QPointF edgeBlend(double s, double t, double top, double bottom) {
    return QPointF(s, t + top * (1 - t) + bottom * t);
}

// A bow that is 0 at both ends and 1 in the middle. Curve changes only the exponent: 1 gives 1/3,
// a fuller bow, and -1 gives 3, a narrower one. The max keeps the base of pow from going negative
// when s lies outside 0..1.
double shapedBow(double s, double curve) {
    const double bow0 = std::max(0.0, 1 - 4 * (s - 0.5) * (s - 0.5));
    if (curve == 0) return bow0;
    const double c = std::clamp(curve, -1.0, 1.0);
    const double p = c >= 0 ? 1 / (2 * c + 1) : 1 - 2 * c;
    return std::pow(bow0, p);
}

// Runs from -1 at the left to 1 at the right, blending the straight ramp with a sine (positive
// curve) or a cube (negative). At s = 0.75 the ramp is 0.5; curve -1 makes it 0.125.
double slopeRamp(double s, double curve) {
    const double r = std::clamp(2 * s - 1, -1.0, 1.0);
    const double c = std::clamp(curve, -1.0, 1.0);
    if (c == 0) return r;
    const double q = c > 0 ? std::sin(r * kPi / 2) : r * r * r;
    return r + (q - r) * std::abs(c);
}

// Leaves the middle column in height and moves the ends by e. Balance splits the shift between the
// edges: at 0 both ends move by b / 2, at 1 the top stays and the bottom ends move by b. Tilt
// widens the shape towards the bottom with t squared.
QPointF bannerLike(double s, double t, double b, double balance, double curve, double tilt) {
    const double g = s - 0.5;
    const double e = (1 - shapedBow(s, curve)) * b * 0.5;
    const double B = std::clamp(balance, -1.0, 1.0);
    const double T = std::clamp(tilt, 0.0, 1.0);
    return QPointF(s + T * b * 0.5 * g * t * t, t + (1 - B) * e * (1 - t * t) + (1 + B) * e * t * t);
}

// The three values describe one call and must be replaced together under the mutex.
struct EnvelopeMemo {
    Mutex mutex;
    std::optional<QRectF> rect GUARDED_BY(mutex);
    std::optional<WarpSpec> spec GUARDED_BY(mutex);
    QRectF result GUARDED_BY(mutex);
};

EnvelopeMemo& memo() {
    static EnvelopeMemo instance;
    return instance;
}

// Exact on purpose: QRectF's own == is approximate and could return the envelope of a slightly
// different rectangle.
bool sameRect(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// Fewer samples per cell as cells grow, within 8 to 16: 1 cell gets 16, 3 get 10, 10 get 8.
int samplesPerCell(int cells) {
    return cells == 1 ? 16 : std::clamp(32 / cells, 8, 16);
}

}  // namespace

QPointF warpUnit(WarpStyle style, double s, double t, double b, double balance, double curve, double tilt) {
    if (b == 0 || style == WarpStyle::none) return QPointF(s, t);
    const double g = s - 0.5, k = t - 0.5;
    // P is 1 on the middle column and 0 at the left and right edges; Q does the same for the rows.
    // Formulas scaled by P therefore leave the side edges in place.
    const double P = 1 - 4 * g * g, Q = 1 - 4 * k * k;
    switch (style) {
        case WarpStyle::none:
            return QPointF(s, t);
        case WarpStyle::arc:
            // Lifts the middle while widening the top and narrowing the bottom: for b = 1 the top
            // right corner goes to x = 1.25 and the bottom right one to 0.75.
            return QPointF(s + 0.5 * b * g * (1 - 2 * t), t - 0.5 * b * P);
        case WarpStyle::arcLower:
            return edgeBlend(s, t, 0, b * P);
        case WarpStyle::arcUpper:
            return edgeBlend(s, t, -b * P, 0);
        case WarpStyle::arch:
            return edgeBlend(s, t, -0.5 * b * P, -0.5 * b * P);
        case WarpStyle::bulge:
            return edgeBlend(s, t, -0.5 * b * P, 0.5 * b * P);
        case WarpStyle::shellLower:
            return edgeBlend(s, t, 0.3 * b * P, b * P);
        case WarpStyle::shellUpper:
            return edgeBlend(s, t, -b * P, -0.3 * b * P);
        case WarpStyle::flag: {
            const double w = -0.3 * b * std::sin(2 * kPi * s);
            return edgeBlend(s, t, w, w);
        }
        case WarpStyle::wave: {
            const double w = 0.3 * b * std::sin(2 * kPi * s);
            return edgeBlend(s, t, -w, w);
        }
        case WarpStyle::fish: {
            const double w = 0.5 * b * s * s;
            return edgeBlend(s, t, -w, w);
        }
        case WarpStyle::rise: {
            const double w = -0.5 * b * s * s;
            return edgeBlend(s, t, w, w);
        }
        case WarpStyle::fisheye: {
            // Dividing by the square root of 2 puts r = 1 at the corners; twist omits it, so there
            // r reaches 1 at the edge midpoints and everything farther out stays unturned.
            const double r = std::min(std::sqrt(4 * g * g + 4 * k * k) / std::numbers::sqrt2, 1.0);
            const double f = 1 + 0.45 * b * (1 - 0.5 * r * r);
            return QPointF(0.5 + g * f, 0.5 + k * f);
        }
        case WarpStyle::inflate:
            return QPointF(s + 0.5 * b * g * Q, t + 0.5 * b * k * P);
        case WarpStyle::squeeze:
            return QPointF(s, t - 0.7 * b * k * P);
        case WarpStyle::twist: {
            const double r = std::min(std::sqrt(4 * g * g + 4 * k * k), 1.0);
            const double theta = 0.75 * kPi * b * (1 - r);
            return QPointF(0.5 + g * std::cos(theta) - k * std::sin(theta),
                           0.5 + g * std::sin(theta) + k * std::cos(theta));
        }
        case WarpStyle::cylinder: {
            // P is negative outside 0..1, where the square root would be NaN.
            const double c = P > 0 ? std::sqrt(P) : 0;
            return edgeBlend(s, t, -0.5 * b * c, 0.5 * b * c);
        }
        case WarpStyle::banner:
            return bannerLike(s, t, b, balance, curve, tilt);
        case WarpStyle::valley:
            return bannerLike(s, t, -b, balance, curve, tilt);
        case WarpStyle::slope: {
            const double ramp = slopeRamp(s, curve);
            const double B = std::clamp(balance, -1.0, 1.0);
            const double o = -0.5 * b;
            return edgeBlend(s, t, (1 - B) * o * ramp, (1 + B) * o * ramp);
        }
    }
    return QPointF(s, t);
}

QPointF warpPoint(const WarpSpec& spec, double s, double t) {
    if (spec.lattice) {
        const WarpLattice& lattice = *spec.lattice;
        return warpPatch(WarpPatchGrid{lattice.points(), lattice.uKnots(), lattice.vKnots()}, s, t);
    }
    const bool orientable = warpStyleSupportsOrientation(spec.style);
    QPointF p;
    // Swapping the parameters going in and the coordinates coming out turns the preset by
    // exchanging its axes.
    if (spec.vertical && orientable) {
        const QPointF turned = warpUnit(spec.style, t, s, spec.bend, spec.balance, spec.curve, spec.tilt);
        p = QPointF(turned.y(), turned.x());
    } else {
        p = warpUnit(spec.style, s, t, spec.bend, spec.balance, spec.curve, spec.tilt);
    }
    if (!orientable) return p;
    double x = p.x(), y = p.y();
    // Scales the height about the middle line by a factor that varies across the original s: h =
    // 0.5 gives 0.5 at the left and 1.5 at the right. The max stops a larger h from mirroring the
    // narrow end.
    if (spec.h != 0) y = (y - 0.5) * std::max(0.0, spec.h * (2 * s - 1) + 1) + 0.5;
    if (spec.v != 0) x = (x - 0.5) * std::max(0.0, spec.v * (2 * t - 1) + 1) + 0.5;
    return QPointF(x, y);
}

// Each knot is itself a sample, and a shared one appears once: knots 0, 0.5, 1 with perCell 2 give
// 0, 0.25, 0.5, 0.75, 1.
std::vector<double> warpSampleParams(std::span<const double> knots, int perCell) {
    std::vector<double> params;
    if (knots.empty()) return params;
    for (size_t i = 0; i + 1 < knots.size(); ++i)
        for (int j = 0; j < perCell; ++j)
            params.push_back(knots[i] + (static_cast<double>(j) / perCell) * (knots[i + 1] - knots[i]));
    params.push_back(knots.back());
    return params;
}

std::vector<float> restPositionsAt(const QRectF& rect, std::span<const double> us, std::span<const double> vs) {
    std::vector<float> positions;
    positions.reserve(us.size() * vs.size() * 2);
    for (double v : vs)
        for (double u : us) {
            positions.push_back(static_cast<float>(rect.left() + u * rect.width()));
            positions.push_back(static_cast<float>(rect.top() + v * rect.height()));
        }
    return positions;
}

// Walks the grid in the same order as restPositionsAt, so with equal us and vs the pairs at one
// index belong to the same grid point.
std::vector<float> warpPositionsAt(const QRectF& rect, const WarpSpec& spec, std::span<const double> us,
                                   std::span<const double> vs) {
    std::vector<float> positions;
    positions.reserve(us.size() * vs.size() * 2);
    for (double v : vs)
        for (double u : us) {
            const QPointF p = warpPoint(spec, u, v);
            positions.push_back(static_cast<float>(rect.left() + p.x() * rect.width()));
            positions.push_back(static_cast<float>(rect.top() + p.y() * rect.height()));
        }
    return positions;
}

QRectF warpEnvelope(const QRectF& rect, const WarpSpec& spec) {
    if (spec.isIdentity() || rect.isEmpty()) return rect;
    EnvelopeMemo& m = memo();
    {
        MutexLock lock(m.mutex);
        if (m.rect && sameRect(*m.rect, rect) && m.spec == spec) return m.result;
    }
    static constexpr double kUnit[] = {0.0, 1.0};
    const std::vector<double> uKnots = spec.lattice ? spec.lattice->uKnots() : std::vector<double>(kUnit, kUnit + 2);
    const std::vector<double> vKnots = spec.lattice ? spec.lattice->vKnots() : std::vector<double>(kUnit, kUnit + 2);
    const std::vector<double> us = warpSampleParams(uKnots, samplesPerCell(static_cast<int>(uKnots.size()) - 1));
    const std::vector<double> vs = warpSampleParams(vKnots, samplesPerCell(static_cast<int>(vKnots.size()) - 1));
    // Starting from the unit square means the result always contains rect, even when the warp
    // shrinks it.
    double left = 0, top = 0, right = 1, bottom = 1;
    for (double v : vs)
        for (double u : us) {
            const QPointF p = warpPoint(spec, u, v);
            left = std::min(left, p.x()), right = std::max(right, p.x());
            top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
        }
    // The margin of 1 is added after scaling, so it does not depend on the size: a left of -0.1 on
    // a width of 100 reaches 11 beyond the edge.
    const QRectF result(QPointF(rect.left() + left * rect.width() - 1, rect.top() + top * rect.height() - 1),
                        QPointF(rect.left() + right * rect.width() + 1, rect.top() + bottom * rect.height() + 1));
    // The sampling above runs without the lock. Threads may compute at the same time and the last
    // one fills the memo.
    MutexLock lock(m.mutex);
    m.rect = rect;
    m.spec = spec;
    m.result = result;
    return result;
}

}  // namespace vd
