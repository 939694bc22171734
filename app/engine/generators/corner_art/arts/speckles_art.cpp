/*
 * Scatters filled circles whose positions are products of two random draws, which packs them
 * towards the origin; paint() makes one generator per call and takes the number of dots from
 * speckleCount().
 */
#include "engine/generators/corner_art/arts/speckles_art.h"

#include "framework/canvas/canvas.h"
#include "engine/generators/corner_art/arts/art_fields.h"
#include "engine/generators/noise/seeded_random.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {
namespace {

enum Field : size_t { anchor, count, minSize, maxSize, scatter };

}  // namespace

const ParamsSchemaPtr& SpecklesArt::schema() const {
    static const ParamsSchemaPtr instance =
        ParamsSchema::make("speckles", {artAnchorField(ArtAnchor::topLeft),
                                        {"count", ParamFieldKind::intField, Json(60)},
                                        {"minSize", ParamFieldKind::doubleField, Json(0.004)},
                                        {"maxSize", ParamFieldKind::doubleField, Json(0.012)},
                                        {"scatter", ParamFieldKind::doubleField, Json(0.6)}});
    return instance;
}

int SpecklesArt::speckleCount(const ParamValues& a) {
    return static_cast<int>(std::clamp<int64_t>(art::integer(a, count), 1, 500));
}

void SpecklesArt::paint(Canvas& canvas, QSizeF size, const ParamValues& a, const ArtStyle& style,
                        int64_t seed) const {
    art::requireRamp(style, "speckles");
    withAnchor(canvas, size, artAnchorOf(a), [&] {
        SeededRandom random(art::seedOr(seed, kSeedForZero));
        const double m = std::min(size.width(), size.height());
        const double S = art::clamped(art::number(a, scatter), 0.1, 1);
        const uint32_t base = applyOpacity(style.ramp[0], style.opacity);
        const double low = art::number(a, minSize), high = art::number(a, maxSize);
        for (int n = speckleCount(a); n > 0; --n) {
            // Five draws per dot, taken left to right because each declarator is complete before
            // the next begins. The fixed number means that a higher count adds dots and leaves the
            // earlier ones where they were.
            const double u1 = random.nextDouble(), u2 = random.nextDouble(), u3 = random.nextDouble(),
                         u4 = random.nextDouble(), u5 = random.nextDouble();
            // For even draws the product averages a quarter, so x and y, as fractions of the
            // canvas sides, lean towards 0 and end at S.
            const double x = u1 * u2 * S, y = u3 * u4 * S;
            // With S = 0.6, x = 0.3 and y = 0.12 the factor is 1 - 0.3 / 0.6 = 0.5; the floor of
            // 0.2 keeps the outermost dots from fading out.
            const double f = art::clamped(1 - std::max(x, y) / S, 0.2, 1);
            const double rho = std::max(0.4, (low + u5 * (high - low)) * m);
            canvas.drawCircle(QPointF(x * size.width(), y * size.height()), rho, Paint::fill(art::atFactor(base, f)));
        }
    });
}

}  // namespace vd
