/*
 * Stacks wavy bands against one edge of the canvas, chosen by the edge value; the anchor value is
 * not read. mapEdge() turns the canvas so that the rest can work as if that edge were the top,
 * with x along it and y inwards. paint() goes from the deepest band to the shallowest, so that the
 * nearer ones lie over the deeper ones, and adds accent lines along some crests.
 */
#include "engine/generators/corner_art/arts/wave_art.h"

#include "framework/canvas/canvas.h"
#include "engine/generators/corner_art/arts/art_fields.h"
#include "engine/generators/noise/seeded_random.h"

#include <nlohmann/json.hpp>

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

enum Field : size_t { anchor, edge, bandCount, waviness, spread, accentLines, bandFalloff };
enum Edge : size_t { top, bottom, left, right };

constexpr double kPi = std::numbers::pi;

// Maps the chosen edge onto the top one and answers the local size.
QSizeF mapEdge(Canvas& canvas, QSizeF size, size_t chosen) {
    // The transforms stay on the canvas, so the caller has to save before and restore after.
    const double W = size.width(), H = size.height();
    switch (chosen) {
        case bottom:
            canvas.translate(0, H);
            canvas.scale(1, -1);
            return size;
        case left:
            // Swaps x and y, so the local width is the canvas height.
            canvas.concat(QTransform(0, 1, 1, 0, 0, 0));
            return {H, W};
        case right:
            // A local point (x, y) lands on (W - y, x), so the local top runs down the right edge.
            canvas.concat(QTransform(0, 1, -1, 0, W, 0));
            return {H, W};
        default:
            return size;
    }
}

QPainterPath crestPath(QSizeF local, double depth, double amp, double cycles, double phase) {
    QPainterPath path;
    for (int j = 0; j <= 48; ++j) {
        const QPointF p(j / 48.0 * local.width(), depth + amp * std::sin(2 * kPi * cycles * j / 48.0 + phase));
        if (j == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    return path;
}

}  // namespace

const ParamsSchemaPtr& WaveArt::schema() const {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "wave", {artAnchorField(ArtAnchor::topLeft),
                 {"edge", ParamFieldKind::enumField, Json("bottom"), {"top", "bottom", "left", "right"}},
                 {"bandCount", ParamFieldKind::intField, Json(4)},
                 {"waviness", ParamFieldKind::doubleField, Json(0.35)},
                 {"spread", ParamFieldKind::doubleField, Json(0.45)},
                 {"accentLines", ParamFieldKind::intField, Json(1)},
                 {"bandFalloff", ParamFieldKind::doubleField, Json(0.0)}});
    return instance;
}

void WaveArt::paint(Canvas& canvas, QSizeF size, const ParamValues& a, const ArtStyle& style, int64_t seed) const {
    // Checked before save(), so a throw for an empty ramp leaves no saved state behind.
    art::requireRamp(style, "wave");
    const int saved = canvas.save();
    const QSizeF local = mapEdge(canvas, size, art::choice(a, edge));
    const double w = local.width(), h = local.height();
    SeededRandom random(art::seedOr(seed, kSeedForZero));
    const int64_t N = std::clamp<int64_t>(art::integer(a, bandCount), 2, 6);
    const double m = std::min(w, h);
    const double wav = art::clamped(art::number(a, waviness), 0, 1);
    const double fall = art::clamped(art::number(a, bandFalloff), 0, 1);
    const double s = art::clamped(art::number(a, spread), 0.05, 1);
    const int64_t lines = std::clamp<int64_t>(art::integer(a, accentLines), 0, N);
    for (int64_t i = N - 1; i >= 0; --i) {
        const double r1 = random.nextDouble(), r2 = random.nextDouble(), r3 = random.nextDouble();
        // With 4 bands, a spread of 0.45 and a height of 1000 the depths are 450, 337.5, 225 and
        // 112.5.
        const double depth = s * h * double(i + 1) / double(N);
        const double amp = 0.1 * m * wav * (0.6 + 0.8 * r1);
        const double cycles = 1.5 + 2 * r3, phase = 2 * kPi * r2;
        QPainterPath band = crestPath(local, depth, amp, cycles, phase);
        band.lineTo(w, 0);
        band.lineTo(0, 0);
        band.closeSubpath();
        // The deepest band gets 1 - fall and the one at the edge stays at 1: with 4 bands and fall
        // = 0.5 the factors are 0.5, 0.67, 0.83 and 1. At least 2 bands keep N - 1 from being
        // zero.
        const double D = (1 - (1 - double(N - 1 - i) / double(N - 1)) * fall) * style.opacity;
        canvas.drawPath(band, Paint::fill(applyOpacity(style.ramp[size_t(i) % style.ramp.size()], D)));
        // Accent lines go to the bands nearest the edge. The crest is built again from the same
        // numbers, because band has gained its closing sides by now.
        if (style.accentLine && i < lines)
            canvas.drawPath(crestPath(local, depth, amp, cycles, phase),
                            Paint::stroke(applyOpacity(*style.accentLine, D), 0.006 * m));
    }
    canvas.restoreToCount(saved);
}

}  // namespace vd
