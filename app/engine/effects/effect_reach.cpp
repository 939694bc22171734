/*
 * Computes how far effects paint outside a body, as a single distance for all four sides.
 * effectReach takes the largest result of reachOf, which picks a formula by effect type; extrudes
 * and bevels also depend on the layer's strokes, so the whole list is passed along. Reflections
 * are worked out from the body's height and width, with a separate path for a tilted water line.
 * The functions keep no state.
 */
#include "engine/effects/effect_reach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

double degrees(double value) {
    return value * std::numbers::pi / 180.0;
}

// A drop shadow with blur 10, spread 2 and offset (3, 4) reaches 30 + 2 + 5 + 4 = 41. Types not
// named here add nothing outside the body.
double reachOf(const LayerEffect& effect, const std::vector<LayerEffect>& effects, double height, double width) {
    if (const auto* stroke = effect.get<StrokeEffect>()) return std::max(0.0, strokeReach(*stroke));
    if (const auto* shadow = effect.get<DropShadowEffect>())
        return 3 * shadow->blur + shadow->spread + std::hypot(shadow->offset.dx, shadow->offset.dy) + 4;
    if (const auto* glow = effect.get<OuterGlowEffect>()) return 3 * glow->blur + glow->spread + 4;
    if (const auto* extrude = effect.get<ExtrudeEffect>()) return extrude->depth() + outwardStrokeReach(effects) + 2;
    if (const auto* bevel = effect.get<BevelEmbossEffect>()) return bevelReach(*bevel, effects);
    if (const auto* reflection = effect.get<ReflectionEffect>()) return reflectionReach(*reflection, height, width);
    return 0;
}

// Turns the body about the middle of its water line until that line is level, builds the
// reflection's rectangle there, then turns the rectangle back and measures how far its corners
// stick out of the body.
double tiltedReflectionReach(const ReflectionEffect& r, double h, double w, double above, double ripple, double slope) {
    const double theta = degrees(r.waterlineAngle);
    const double c = std::cos(theta), s = std::sin(theta);
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY;
    for (const auto& [x, y] : std::array<std::pair<double, double>, 4>{{{0, 0}, {w, 0}, {0, h}, {w, h}}}) {
        const double m = x - w / 2, o = y - above;
        const double xr = m * c + w / 2 + o * s;
        const double yr = above - m * s + o * c;
        minX = std::min(minX, xr);
        maxX = std::max(maxX, xr);
        minY = std::min(minY, yr);
    }
    // The body's height above the line after turning: a 100 by 100 body with the line at 50,
    // tilted 45 degrees, rises about 70.7 above it.
    const double aboveRotated = std::max(0.0, above - minY);
    const double perspective = r.perspective > 0 ? 0.5 * r.perspective * std::max(w / 2 - minX, maxX - w / 2) : 0.0;
    const double length = r.length * aboveRotated * r.stretch;
    const double side = slope * length + ripple + perspective;
    const double top = r.gap + above - ripple, bottom = r.gap + above + length + ripple;
    double reach = 0;
    for (const auto& [X, Y] : std::array<std::pair<double, double>, 4>{
             {{minX - side, top}, {maxX + side, top}, {minX - side, bottom}, {maxX + side, bottom}}}) {
        const double f = X - w / 2, d = Y - above;
        const double x = f * c + w / 2 - d * s;
        const double y = f * s + above + d * c;
        // Overhang past the left, right, top and bottom sides; starting from 0 ignores corners
        // that stay inside.
        reach = std::max({reach, -x, x - w, -y, y - h});
    }
    return reach;
}

}  // namespace

double strokeReach(const StrokeEffect& stroke) {
    const double k = stroke.position == StrokePosition::inside    ? 0.0
                     : stroke.position == StrokePosition::outside ? 1.0
                                                                  : 0.5;
    return stroke.offset + stroke.width * k;
}

double effectReach(const std::vector<LayerEffect>& effects, double height, double width) {
    double reach = 0;
    for (const LayerEffect& effect : effects) {
        if (!effect.isEnabled()) continue;
        const double r = reachOf(effect, effects, height, width);
        // A NaN reach is passed over, so the other effects still decide the result.
        if (!std::isnan(r)) reach = std::max(reach, r);
    }
    return reach;
}

double outwardStrokeReach(const std::vector<LayerEffect>& effects) {
    double reach = 0;
    for (const LayerEffect& effect : effects)
        if (const auto* stroke = effect.get<StrokeEffect>(); stroke && stroke->isEnabled)
            reach = std::max(reach, strokeReach(*stroke));
    return reach;
}

// The parameter strokeReach hides the function of that name here; it matters to strokeEmboss
// alone.
double bevelOutwardBand(const BevelEmbossEffect& bevel, double strokeReach) {
    switch (bevel.style) {
        case BevelStyle::inner:
            return 0;
        case BevelStyle::outer:
            return bevel.size;
        case BevelStyle::emboss:
        case BevelStyle::pillow:
            return bevel.size / 2;
        case BevelStyle::strokeEmboss:
            return std::max(0.0, strokeReach);
    }
    return 0;
}

// Takes the first enabled stroke, whereas outwardStrokeReach takes the largest. An outer bevel of
// size 10 with soften 4 reaches 10 + 8 + 1 = 19.
double bevelReach(const BevelEmbossEffect& bevel, const std::vector<LayerEffect>& effects) {
    double stroke = 0;
    for (const LayerEffect& effect : effects)
        if (const auto* s = effect.get<StrokeEffect>(); s && s->isEnabled) {
            stroke = strokeReach(*s);
            break;
        }
    const double band = bevelOutwardBand(bevel, stroke);
    const double soften = bevel.soften > 0 ? 1.5 * bevel.soften + 2 : 0.0;
    // The extra unit is added just when something paints outside, so a plain inner bevel stays at
    // 0.
    return band > 0 || soften != 0 ? band + soften + 1 : 0.0;
}

double reflectionAboveWaterHeight(double waterline, double height) {
    return std::clamp(waterline, 0.0, 1.0) * height;
}

double reflectionReach(const ReflectionEffect& r, double h, double w) {
    const double above = reflectionAboveWaterHeight(r.waterline, h);
    const double ripple = r.style == ReflectionStyle::mirror ? 0.0 : r.ripple;
    const double slope = r.skew != 0 ? std::abs(std::tan(degrees(r.skew))) : 0.0;
    if (r.waterlineAngle != 0) return tiltedReflectionReach(r, h, w, above, ripple, slope);
    const double reflected = r.length * above * r.stretch;
    // The first term is the overhang below the body: height 100, water at 80, gap 5 and a
    // reflection of 80 give 85 - 20 = 65. The second counts when a negative gap lifts the
    // reflection's start above the body's top.
    const double down = std::max(r.gap + reflected - (h - above), -(r.gap + above)) + ripple;
    double side = ripple + slope * reflected;
    // A quarter of the width is half of the half-width, matching the perspective term of the
    // tilted path.
    if (r.perspective > 0) side += 0.25 * r.perspective * w;
    return std::max(down, side);
}

}  // namespace vd
