/*
 * Fills one oval through a blur mask, with glow() working out the oval and the blur and paint()
 * applying them.
 */
#include "engine/generators/corner_art/arts/soft_glow_art.h"

#include "framework/canvas/canvas.h"
#include "engine/generators/corner_art/arts/art_fields.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {
namespace {

enum Field : size_t { anchor, radius, softness };

}  // namespace

const ParamsSchemaPtr& SoftGlowArt::schema() const {
    static const ParamsSchemaPtr instance =
        ParamsSchema::make("softGlow", {artAnchorField(ArtAnchor::topLeft),
                                        {"radius", ParamFieldKind::doubleField, Json(0.42)},
                                        {"softness", ParamFieldKind::doubleField, Json(0.85)}});
    return instance;
}

SoftGlowArt::Glow SoftGlowArt::glow(const ParamValues& a, QSizeF size) {
    // Any anchor but the centre puts the middle of the oval on the origin, so just a quarter of it
    // falls on the canvas before the blur spreads it.
    const QPointF c = artAnchorOf(a) == ArtAnchor::center ? QPointF(size.width() / 2, size.height() / 2)
                                                          : QPointF(0, 0);
    const double R = art::clamped(art::number(a, radius), 0.05, 1) * std::min(size.width(), size.height());
    const double s = art::clamped(art::number(a, softness), 0, 1);
    // Oval and blur both scale with R. On a 1000 x 1000 canvas the defaults give R = 420, an oval
    // of 672 x 546 and a sigma of about 214; softness 0 still leaves a sigma of 0.5.
    return {QRectF(c.x() - 0.8 * R, c.y() - 0.65 * R, 1.6 * R, 1.3 * R), std::max(0.5, s * R * 0.6)};
}

void SoftGlowArt::paint(Canvas& canvas, QSizeF size, const ParamValues& a, const ArtStyle& style, int64_t) const {
    art::requireRamp(style, "softGlow");
    withAnchor(canvas, size, artAnchorOf(a), [&] {
        const Glow placed = glow(a, size);
        Paint paint = Paint::fill(applyOpacity(style.ramp[0], style.opacity));
        paint.maskFilter = MaskFilter::blur(BlurStyle::normal, placed.sigma);
        canvas.drawOval(placed.oval, paint);
    });
}

}  // namespace vd
