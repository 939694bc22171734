/*
 * Strokes the same cubic curve several times, each copy shifted vertically and coloured by
 * strokeColors(). strokeCount() feeds both the colour list and the drawing loop, so the index into
 * the colours stays in range. The colours are worked out first, which also checks the ramp before
 * the canvas is touched.
 */
#include "engine/generators/corner_art/arts/swoosh_art.h"

#include "framework/canvas/canvas.h"
#include "engine/generators/corner_art/arts/art_fields.h"
#include "engine/generators/noise/seeded_random.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {
namespace {

enum Field : size_t { anchor, lineCount, curvature, thickness, spread };

int64_t strokeCount(const ParamValues& a) { return std::clamp<int64_t>(art::integer(a, lineCount), 1, 12); }

}  // namespace

const ParamsSchemaPtr& SwooshArt::schema() const {
    static const ParamsSchemaPtr instance =
        ParamsSchema::make("swoosh", {artAnchorField(ArtAnchor::topLeft),
                                      {"lineCount", ParamFieldKind::intField, Json(4)},
                                      {"curvature", ParamFieldKind::doubleField, Json(0.6)},
                                      {"thickness", ParamFieldKind::doubleField, Json(0.008)},
                                      {"spread", ParamFieldKind::doubleField, Json(0.18)}});
    return instance;
}

std::vector<uint32_t> SwooshArt::strokeColors(const ParamValues& a, const ArtStyle& style) {
    art::requireRamp(style, "swoosh");
    const int64_t n = strokeCount(a);
    std::vector<uint32_t> colors;
    for (int64_t i = 0; i < n; ++i) {
        // Falls from 1 but stays above 0.375 before the opacity is applied: for 4 strokes the
        // factors are 1, 0.84, 0.69 and 0.53.
        const double fade = (1 - double(i) / (1.6 * double(n))) * style.opacity;
        colors.push_back(art::atFactor(style.ramp[size_t(i) % style.ramp.size()], fade));
    }
    return colors;
}

void SwooshArt::paint(Canvas& canvas, QSizeF size, const ParamValues& a, const ArtStyle& style,
                      int64_t seed) const {
    const std::vector<uint32_t> colors = strokeColors(a, style);
    withAnchor(canvas, size, artAnchorOf(a), [&] {
        SeededRandom random(art::seedOr(seed, kSeedForZero));
        const double w = size.width(), h = size.height(), m = std::min(w, h);
        const int64_t n = strokeCount(a);
        const double C = art::clamped(art::number(a, curvature), 0, 1);
        Paint paint = Paint::stroke(0, std::max(0.8, art::number(a, thickness) * m));
        paint.strokeCap = StrokeCap::round;
        // Shifts the whole bundle by up to half a gap, so it is drawn once, before the draws of
        // the single strokes.
        const double b = random.nextDouble();
        const double g = art::number(a, spread) * m / double(n);
        for (int64_t i = 0; i < n; ++i) {
            const double u = random.nextDouble();
            // Gap times index, plus the shared shift, plus a jitter of at most a quarter gap
            // either way. Neighbours therefore stay at least half a gap apart and do not cross.
            // The default spread with 4 strokes and a short side of 1000 gives g = 45.
            const double o = g * double(i) + (b - 0.5) * g + (u - 0.5) * g * 0.5 * C;
            QPainterPath stroke;
            stroke.moveTo(0, 0.42 * h + o);
            stroke.cubicTo(0.3 * w, (0.42 - 0.3 * C) * h + o, 0.62 * w, (0.18 - 0.1 * C) * h + o, 0.96 * w,
                           0.05 * h + o);
            paint.color = colors[size_t(i)];
            canvas.drawPath(stroke, paint);
        }
    });
}

}  // namespace vd
