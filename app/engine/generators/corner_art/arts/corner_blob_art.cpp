/*
 * Draws wavy, roughly quarter-round shapes that share the corner at the origin. For each blob,
 * paint picks a radius, edgePoints scatters a few points between the two canvas sides, and a
 * smooth curve through them is closed back to the corner and filled. One seeded generator feeds
 * all blobs in loop order, so an added, removed or moved draw changes the blobs that follow it.
 */
#include "engine/generators/corner_art/arts/corner_blob_art.h"

#include "framework/canvas/canvas.h"
#include "engine/generators/corner_art/arts/art_fields.h"
#include "engine/generators/noise/seeded_random.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {
namespace {

// The order matches the field list in schema(), because these values index the stored parameters;
// change both together.
enum Field : size_t { anchor, layerCount, waviness, reach, layerStep, accentLine, layerFalloff };

// Spreads four points along the straight line from (rho, 0) to (0, rho) and shifts each along the
// diagonal, toward or away from the corner. With rho 100 and v 0.4, o lies within about 14.1 on
// each axis, a shift of up to 20. The two end points get no shift, so the blob still meets both
// canvas sides at rho.
std::vector<QPointF> edgePoints(SeededRandom& random, double rho, double v) {
    std::vector<QPointF> points{{rho, 0}};
    for (int k = 1; k <= 4; ++k) {
        const double t = k / 5.0;
        const double o = (random.nextDouble() - 0.5) * 2 * v * rho * 0.5 * 0.70710678;
        points.emplace_back(rho * (1 - t) + o, rho * t + o);
    }
    points.emplace_back(0, rho);
    return points;
}

}  // namespace

const ParamsSchemaPtr& CornerBlobArt::schema() const {
    static const ParamsSchemaPtr instance =
        ParamsSchema::make("cornerBlob", {artAnchorField(ArtAnchor::topLeft),
                                          {"layerCount", ParamFieldKind::intField, Json(3)},
                                          {"waviness", ParamFieldKind::doubleField, Json(0.4)},
                                          {"reach", ParamFieldKind::doubleField, Json(0.72)},
                                          {"layerStep", ParamFieldKind::doubleField, Json(0.18)},
                                          {"accentLine", ParamFieldKind::boolField, Json(true)},
                                          {"layerFalloff", ParamFieldKind::doubleField, Json(0.0)}});
    return instance;
}

// Clamps in 64 bits before the cast, so a huge stored count becomes 4 rather than being cut down
// by the narrowing.
int CornerBlobArt::blobCount(const ParamValues& a) {
    return static_cast<int>(std::clamp<int64_t>(art::integer(a, layerCount), 1, 4));
}

void CornerBlobArt::paint(Canvas& canvas, QSizeF size, const ParamValues& a, const ArtStyle& style,
                          int64_t seed) const {
    art::requireRamp(style, "cornerBlob");
    withAnchor(canvas, size, artAnchorOf(a), [&] {
        SeededRandom random(art::seedOr(seed, kSeedForZero));
        const double m = std::min(size.width(), size.height());
        const int n = blobCount(a);
        const double v = art::clamped(art::number(a, waviness), 0, 1);
        const double falloff = art::clamped(art::number(a, layerFalloff), 0, 1);
        const double r = art::clamped(art::number(a, reach), 0.2, 1.5);
        // The accent belongs to the second blob, or to the only one when there is just one.
        const int accentBlob = n > 1 ? 1 : 0;
        for (int i = n - 1; i >= 0; --i) {
            const double scale = art::clamped(1 - i * art::number(a, layerStep), 0.2, 1);
            const double rho = r * m * scale * (0.9 + 0.2 * random.nextDouble());
            const std::vector<QPointF> edge = edgePoints(random, rho, v);
            QPainterPath outline;
            outline.moveTo(0, 0);
            outline.lineTo(edge.front());
            art::appendCatmullRom(outline, edge);
            outline.lineTo(0, 0);
            outline.closeSubpath();
            // Blob 0 is dimmed most and the last one not at all: with three blobs and a falloff of
            // 0.6 the factors are 0.4, 0.7 and 1 before the opacity. A single blob takes e = 1,
            // which avoids dividing by zero.
            const double e = n > 1 ? double(i) / (n - 1) : 1.0;
            const double f = (1 - (1 - e) * falloff) * style.opacity;
            canvas.drawPath(outline, Paint::fill(art::atFactor(style.ramp[size_t(i) % style.ramp.size()], f)));
            if (art::flag(a, accentLine) && style.accentLine && i == accentBlob) {
                Paint line = Paint::stroke(art::atFactor(*style.accentLine, f), 0.006 * m);
                line.strokeJoin = StrokeJoin::round;
                canvas.drawPath(art::catmullRom(edge), line);
            }
        }
    });
}

}  // namespace vd
