/*
 * Draws a stack of closed wavy outlines that share one centre and fade outwards. paint() takes
 * radii and strengths from rings(), turns each pair into a polygon with wavyCircle() and strokes
 * it in the first ramp colour. Both paint() and rings() take the ring distance from stepOf(),
 * which ties the wave height to the gap.
 */
#include "engine/generators/corner_art/arts/ripples_art.h"

#include "framework/canvas/canvas.h"
#include "engine/generators/corner_art/arts/art_fields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

// Indices for the art:: readers, in the same order as the fields in schema(), so the two lists
// have to change together.
enum Field : size_t { anchor, ringCount, spacing, thickness, waviness, waveCount, fullCircle };

QPainterPath wavyCircle(QPointF c, double k, double rho, double amplitude) {
    QPainterPath path;
    for (int j = 0; j <= 180; ++j) {
        // Points lie 2 degrees apart. k comes from an integer, so the sine is back at its start
        // after a full turn and the seam does not jump.
        const double theta = 2 * std::numbers::pi * j / 180.0;
        const double r = rho + amplitude * std::sin(k * theta);
        const QPointF p(c.x() + r * std::cos(theta), c.y() + r * std::sin(theta));
        if (j == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

double stepOf(const ParamValues& a, QSizeF size) {
    return std::max(2.0, art::number(a, spacing) * std::min(size.width(), size.height()));
}

}  // namespace

const ParamsSchemaPtr& RipplesArt::schema() const {
    static const ParamsSchemaPtr instance =
        ParamsSchema::make("ripplesArt", {artAnchorField(ArtAnchor::topLeft),
                                          {"ringCount", ParamFieldKind::intField, Json(8)},
                                          {"spacing", ParamFieldKind::doubleField, Json(0.09)},
                                          {"thickness", ParamFieldKind::doubleField, Json(0.006)},
                                          {"waviness", ParamFieldKind::doubleField, Json(0.3)},
                                          {"waveCount", ParamFieldKind::intField, Json(7)},
                                          {"fullCircle", ParamFieldKind::boolField, Json(false)}});
    return instance;
}

std::vector<RipplesArt::Ring> RipplesArt::rings(const ParamValues& a, QSizeF size) {
    const double m = std::min(size.width(), size.height());
    const bool full = art::flag(a, fullCircle);
    const double d = stepOf(a, size);
    const double fadeReach = (full ? 0.55 : 1.1) * m;
    std::vector<Ring> out;
    // The fade reaches 0 within fadeReach / 2 px rings, so a huge count stops there.
    for (int64_t i = 0; i < art::integer(a, ringCount); ++i) {
        // About the corner the first ring sits two steps out, in the full circle one. With the
        // default spacing on a 1000 x 1000 canvas d is 90 and the corner reach 1100, so ring 0 has
        // radius 180 and strength 0.84; a full circle reaches 550 and ends after 6 rings even if 8
        // are asked for.
        const double rho = double(i + (full ? 1 : 2)) * d;
        const double g = art::clamped(1 - rho / fadeReach, 0, 1);
        if (g <= 0) break;
        out.push_back({rho, g});
    }
    return out;
}

void RipplesArt::paint(Canvas& canvas, QSizeF size, const ParamValues& a, const ArtStyle& style, int64_t) const {
    art::requireRamp(style, "ripplesArt");
    withAnchor(canvas, size, artAnchorOf(a), [&] {
        const double m = std::min(size.width(), size.height());
        const QPointF c = art::flag(a, fullCircle) ? QPointF(size.width() / 2, size.height() / 2) : QPointF(0, 0);
        // At most half a step and the same for all rings, so neighbours swing in phase and keep
        // their distance.
        const double amplitude = art::clamped(art::number(a, waviness), 0, 1) * stepOf(a, size) * 0.5;
        const double k = double(art::integer(a, waveCount));
        const uint32_t base = applyOpacity(style.ramp[0], style.opacity);
        const double width = std::max(0.6, art::number(a, thickness) * m);
        for (const Ring& ring : rings(a, size))
            canvas.drawPath(wavyCircle(c, k, ring.radius, amplitude),
                            Paint::stroke(art::atFactor(base, ring.strength), width));
    });
}

}  // namespace vd
