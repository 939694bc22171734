/*
 * Places a few points from left to right at seeded heights and strokes one smooth curve through
 * them; strokePoints() holds all the randomness, so paint() repeats the same line for the same
 * seed, size and values.
 */
#include "engine/generators/corner_art/arts/signature_art.h"

#include "framework/canvas/canvas.h"
#include "engine/generators/corner_art/arts/art_fields.h"
#include "engine/generators/noise/seeded_random.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {
namespace {

enum Field : size_t { anchor, complexity, thickness };

}  // namespace

const ParamsSchemaPtr& SignatureArt::schema() const {
    static const ParamsSchemaPtr instance =
        ParamsSchema::make("signature", {artAnchorField(ArtAnchor::topLeft),
                                         {"complexity", ParamFieldKind::intField, Json(9)},
                                         {"thickness", ParamFieldKind::doubleField, Json(0.012)}});
    return instance;
}

std::vector<QPointF> SignatureArt::strokePoints(const ParamValues& a, QSizeF size, int64_t seed) {
    SeededRandom random(art::seedOr(seed, kSeedForZero));
    // At least 4 points keep the divisor n - 1 below from reaching zero.
    const int64_t n = std::clamp<int64_t>(art::integer(a, complexity), 4, 16);
    std::vector<QPointF> points;
    for (int64_t i = 0; i < n; ++i) {
        const double u = random.nextDouble();
        // x runs evenly from 8% to 92% of the width, and y stays between 20% and 80% of the height
        // for u from 0 to 1. With the default 9 points on a width of 800, x is 64, 148 and so on
        // up to 736.
        points.emplace_back(size.width() * (0.08 + 0.84 * double(i) / double(n - 1)),
                            size.height() * (0.5 + 0.6 * (u - 0.5)));
    }
    return points;
}

void SignatureArt::paint(Canvas& canvas, QSizeF size, const ParamValues& a, const ArtStyle& style,
                         int64_t seed) const {
    art::requireRamp(style, "signature");
    withAnchor(canvas, size, artAnchorOf(a), [&] {
        const double m = std::min(size.width(), size.height());
        Paint paint = Paint::stroke(applyOpacity(style.ramp[0], style.opacity),
                                    std::max(0.8, art::number(a, thickness) * m));
        paint.strokeCap = StrokeCap::round;
        paint.strokeJoin = StrokeJoin::round;
        canvas.drawPath(art::catmullRom(strokePoints(a, size, seed)), paint);
    });
}

}  // namespace vd
