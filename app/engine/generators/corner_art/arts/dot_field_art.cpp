/*
 * Places a grid of dots over the part of the canvas nearest the origin and paints them in one
 * colour of varying strength. The static layout computes positions, radius and strengths from the
 * parameters and size alone; paint only turns that result into circles, inside the transform set
 * by withAnchor.
 */
#include "engine/generators/corner_art/arts/dot_field_art.h"

#include "framework/canvas/canvas.h"
#include "engine/generators/corner_art/arts/art_fields.h"
#include "engine/generators/generator/decorative_math.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

// Indexes into the stored parameters, in the order schema() lists the fields.
enum Field : size_t { anchor, spacing, dotSize, reach, waviness, waveCount };

// The field covers 0.7 of each side; a spacing that would place more dots than this is widened,
// whatever the size baked: a tiny spacing from a file meant a million circles.
constexpr double kMaxDots = 40000;

}  // namespace

const ParamsSchemaPtr& DotFieldArt::schema() const {
    static const ParamsSchemaPtr instance =
        ParamsSchema::make("dotFieldArt", {artAnchorField(ArtAnchor::topLeft),
                                           {"spacing", ParamFieldKind::doubleField, Json(0.025)},
                                           {"dotSize", ParamFieldKind::doubleField, Json(0.004)},
                                           {"reach", ParamFieldKind::doubleField, Json(0.78)},
                                           {"waviness", ParamFieldKind::doubleField, Json(0.5)},
                                           {"waveCount", ParamFieldKind::intField, Json(6)}});
    return instance;
}

DotFieldArt::Layout DotFieldArt::layout(const ParamValues& a, QSizeF size) {
    const double m = std::min(size.width(), size.height());
    // The floors bound the grid at kMaxDots points, 3 pixels apart or more; NaN takes them too.
    const double floor = std::max(3.0, std::sqrt(0.49 * size.width() * size.height() / kMaxDots));
    // std::max returns its first argument when the comparison fails, so floor has to come first
    // for a NaN spacing to end up as the floor. On a 4000 by 3000 canvas the floor is about 12.1,
    // so a spacing of 0.001, or 3 pixels, is widened to that.
    const double d = std::max(floor, art::number(a, spacing) * m);
    Layout out{d, std::max(0.6, art::number(a, dotSize) * m), art::number(a, reach) * m, {}};
    const double v = art::clamped(art::number(a, waviness), 0, 1);
    const double k = double(art::integer(a, waveCount));
    // Starting one step in keeps the point (0, 0), which has no direction, out of the grid.
    for (double y = d; y < 0.7 * size.height(); y += d) {
        for (double x = d; x < 0.7 * size.width(); x += d) {
            const double f = radialFalloff(std::hypot(x, y), out.fade);
            // Nearly invisible dots are dropped, so the list can be shorter than the grid, or
            // empty.
            if (f < 0.03) continue;
            const double theta = std::atan2(y, x);
            const double s = std::sin(k * theta);
            // The push runs along the ray from the corner and is at most one step long. With
            // waveCount 6, dots at 15 degrees move outward by the full v * d and those at 45
            // degrees move inward by as much. Strength comes from the grid point, so the wave does
            // not alter the fading.
            out.dots.push_back({{x, y}, {x + std::cos(theta) * v * d * s, y + std::sin(theta) * v * d * s}, f});
        }
    }
    return out;
}

void DotFieldArt::paint(Canvas& canvas, QSizeF size, const ParamValues& a, const ArtStyle& style, int64_t) const {
    art::requireRamp(style, "dotFieldArt");
    withAnchor(canvas, size, artAnchorOf(a), [&] {
        const uint32_t base = applyOpacity(style.ramp[0], style.opacity);
        const Layout placed = layout(a, size);
        for (const Dot& dot : placed.dots)
            canvas.drawCircle(dot.centre, placed.radius, Paint::fill(art::atFactor(base, dot.strength)));
    });
}

}  // namespace vd
