/*
 * Samples tone curves at the 256 input levels to build lookup tables. Each curve is normalised,
 * its spline's second derivatives are solved once, and each level is then evaluated on the segment
 * that holds it. The combined table chains the master table into the three channel tables.
 */
#include "core/utils/curve_to_lut.h"

#include "core/utils/tone_curve_points.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

constexpr double kTiny = 1e-9;

// Second derivatives of the natural cubic spline through points (zero at both ends).
std::vector<double> naturalSecondDerivatives(const std::vector<QPointF>& p) {
    const std::size_t n = p.size();
    std::vector<double> d(n, 0.0);
    std::vector<double> u(n, 0.0);
    // Zero second derivatives reduce splineAt to a straight line, which is right for two points.
    if (n < 3) return u;
    const auto slope = [&](std::size_t a, std::size_t b) {
        const double dx = p[b].x() - p[a].x();
        return std::abs(dx) < kTiny ? 0.0 : (p[b].y() - p[a].y()) / dx;
    };
    // Forward elimination of the tridiagonal spline system. While x ascends, sigma stays within 0
    // to 1 and d within -0.5 to 0, so the pivot is at least 1.5 and the division is sound.
    for (std::size_t j = 1; j + 1 < n; ++j) {
        const double w = p[j + 1].x() - p[j - 1].x();
        if (std::abs(w) < kTiny) continue;
        const double sigma = (p[j].x() - p[j - 1].x()) / w;
        const double pivot = sigma * d[j - 1] + 2.0;
        d[j] = (sigma - 1.0) / pivot;
        u[j] = (6.0 * (slope(j, j + 1) - slope(j - 1, j)) / w - sigma * u[j - 1]) / pivot;
    }
    u[n - 1] = 0.0;
    // Back substitution from the last point; d[0] and u[0] are zero, which keeps the first end
    // natural.
    for (std::size_t j = n - 1; j-- > 0;) u[j] = d[j] * u[j + 1] + u[j];
    return u;
}

double splineAt(const std::vector<QPointF>& p, const std::vector<double>& m, std::size_t k, double x) {
    const double h = p[k + 1].x() - p[k].x();
    if (std::abs(h) < kTiny) return p[k].y();
    const double a = (p[k + 1].x() - x) / h;
    const double b = (x - p[k].x()) / h;
    // Linear interpolation plus a cubic correction that vanishes at both points. Midway, a and b
    // are 0.5, so the correction is -0.0625 * h * h * (m[k] + m[k + 1]).
    return a * p[k].y() + b * p[k + 1].y() + ((a * a * a - a) * m[k] + (b * b * b - b) * m[k + 1]) * h * h / 6.0;
}

// The spline can overshoot 0 to 1 between points, and without the clamp the cast could receive a
// value that does not fit a byte.
uint8_t toLevel(double y) {
    // std::round rounds halves away from zero, as the tables need (127.5 -> 128).
    return static_cast<uint8_t>(std::round(std::clamp(y, 0.0, 1.0) * 255.0));
}

}  // namespace

ChannelLut buildChannelLut(const std::vector<QPointF>& curvePoints) {
    ChannelLut lut{};
    if (isIdentityCurve(curvePoints)) {
        for (int i = 0; i < 256; ++i) lut[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
        return lut;
    }
    const std::vector<QPointF> p = normalizedCurvePoints(curvePoints);
    const std::vector<double> m = naturalSecondDerivatives(p);
    const std::size_t n = p.size();
    // Kept across levels because x only grows, so the segment search resumes where it stopped. A
    // single point never gets that far, as each x is then at or beyond an end, so n - 2 cannot
    // wrap.
    std::size_t k = 0;
    for (int i = 0; i < 256; ++i) {
        const double x = i / 255.0;
        double y;
        // Flat outside the end points: with a first point at x 0.2, levels 0 to 51 all take its y.
        if (x <= p.front().x()) {
            y = p.front().y();
        } else if (x >= p.back().x()) {
            y = p.back().y();
        } else {
            while (k < n - 2 && x > p[k + 1].x()) ++k;
            while (k > 0 && x < p[k].x()) --k;
            y = splineAt(p, m, k, x);
        }
        lut[static_cast<std::size_t>(i)] = toLevel(y);
    }
    return lut;
}

CombinedToneLut buildCombinedToneLut(const std::vector<QPointF>& master, const std::vector<QPointF>& red,
                                     const std::vector<QPointF>& green, const std::vector<QPointF>& blue) {
    const ChannelLut tm = buildChannelLut(master);
    const ChannelLut tr = buildChannelLut(red);
    const ChannelLut tg = buildChannelLut(green);
    const ChannelLut tb = buildChannelLut(blue);
    CombinedToneLut combined{};
    for (std::size_t i = 0; i < 256; ++i) {
        // The master output indexes the channel tables: if the master maps 100 to 120, pixel 100
        // takes its red from tr[120].
        const std::size_t level = tm[i];
        combined[i * 4 + 0] = tr[level];
        combined[i * 4 + 1] = tg[level];
        combined[i * 4 + 2] = tb[level];
        combined[i * 4 + 3] = 255;
    }
    return combined;
}

}  // namespace vd
