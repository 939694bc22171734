/*
 * Draws an award badge: two mirrored laurel branches around an optional medallion with optional
 * ribbons. measuresOf turns the stored fractions into lengths relative to the shorter canvas side,
 * and layout derives the centre and the branch tips from them. paint then draws ribbons, medallion
 * and laurel inside withAnchor, so later parts cover earlier ones. Angles are in radians, and a
 * side factor of -1 or 1 mirrors the left and right halves.
 */
#include "engine/generators/corner_art/arts/award_badge_art.h"

#include "framework/canvas/canvas.h"
#include "engine/generators/corner_art/arts/art_fields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

// Positions of the fields in schema(), with the anchor first; both lists must keep the same order.
enum Field : size_t { anchor, leafPairs, wreathRadius, opening, leafScale, stemThickness, medallionRadius,
                      ribbonLength, showMedallion, showRibbons };

// Lengths in canvas units: m is the shorter canvas side, R the wreath radius, L the leaf length,
// Rm the medallion radius and Lr the ribbon length.
struct Measures {
    double m, R, L, Rm, Lr;
};

// Each fraction is clamped before it is scaled, so odd stored values still give bounded lengths.
// On a 400 by 300 canvas m is 300, and the defaults give R = 108, L = 27, Rm = 51 and Lr = 66.
Measures measuresOf(const ParamValues& a, QSizeF size) {
    const double m = std::min(size.width(), size.height());
    return {m, art::clamped(art::number(a, wreathRadius), 0.12, 0.48) * m,
            art::clamped(art::number(a, leafScale), 0.02, 0.18) * m,
            art::clamped(art::number(a, medallionRadius), 0.04, 0.34) * m,
            art::clamped(art::number(a, ribbonLength), 0.0, 0.38) * m};
}

QPointF quadraticPoint(QPointF p0, QPointF p1, QPointF p2, double t) {
    return (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2;
}

// The derivative of the curve in quadraticPoint. It is not normalised, as only its direction is
// used.
QPointF quadraticTangent(QPointF p0, QPointF p1, QPointF p2, double t) {
    return 2 * (1 - t) * (p1 - p0) + 2 * t * (p2 - p1);
}

void drawRibbons(Canvas& canvas, QPointF c, uint32_t color, double Rm, double Lr) {
    // The ribbons start inside the medallion's circle, which is painted later and hides their
    // upper ends when it is shown.
    const double y0 = c.y() + 0.55 * Rm;
    for (const double s : {-1.0, 1.0}) {
        QPainterPath path;
        path.moveTo(c.x() + 0.10 * s * Rm, y0);
        path.lineTo(c.x() + 0.42 * s * Rm, y0);
        path.lineTo(c.x() + 0.56 * s * Rm, y0 + Lr);
        // The notch of the swallowtail end: midway between the two tips, at 0.8 of the ribbon's
        // length.
        path.lineTo(c.x() + 0.36 * s * Rm, y0 + 0.8 * Lr);
        path.lineTo(c.x() + 0.16 * s * Rm, y0 + Lr);
        path.closeSubpath();
        canvas.drawPath(path, Paint::fill(color));
    }
}

// The outline is centred on the origin, so the leaf turns about its own middle before it lands on
// p. A quadratic curve reaches only half way to its control point, so the leaf is width / 2 thick
// at most.
void drawLeaf(Canvas& canvas, QPointF p, uint32_t color, double length, double width, double angle) {
    QPainterPath path;
    path.moveTo(-length / 2, 0);
    path.quadTo(0, -width / 2, length / 2, 0);
    path.quadTo(0, width / 2, -length / 2, 0);
    path.closeSubpath();
    // Restoring to this count undoes the translation and rotation, so the next leaf starts from
    // the same coordinates.
    const int saved = canvas.save();
    canvas.translate(p.x(), p.y());
    canvas.rotate(angle);
    canvas.drawPath(path, Paint::fill(color));
    canvas.restoreToCount(saved);
}

void drawLaurelSide(Canvas& canvas, const ParamValues& a, QPointF c, uint32_t color, const Measures& k, double T,
                    double s) {
    // The stem starts near the axis at the bottom, bulges outwards towards p1 and ends at the
    // branch tip T above. With R = 100 and s = 1 it runs from (7, 90) to (T, -92), relative to the
    // centre.
    const QPointF p0(c.x() + 0.07 * s * k.R, c.y() + 0.9 * k.R);
    const QPointF p1(c.x() + 1.02 * s * k.R, c.y() + 0.1 * k.R);
    const QPointF p2(c.x() + s * T, c.y() - 0.92 * k.R);
    QPainterPath stem;
    stem.moveTo(p0);
    stem.quadTo(p1, p2);
    // The floor of 0.8 keeps the stem from thinning out on small canvases.
    Paint paint = Paint::stroke(color, std::max(0.8, art::clamped(art::number(a, stemThickness), 0.002, 0.03) * k.m));
    paint.strokeCap = StrokeCap::round;
    canvas.drawPath(stem, paint);
    // Bounds the loop whatever count is stored.
    const int64_t n = std::clamp<int64_t>(art::integer(a, leafPairs), 2, 18);
    for (int64_t i = 0; i < n; ++i) {
        // Spreads the pairs from t = 0.13 to 0.91, leaving both stem ends bare. The default of 7
        // pairs gives steps of 0.13.
        const double t = 0.13 + 0.78 * double(i) / double(std::max<int64_t>(n - 1, 1));
        const QPointF p = quadraticPoint(p0, p1, p2, t);
        const QPointF d = quadraticTangent(p0, p1, p2, t);
        const double angle = std::atan2(d.y(), d.x());
        // Leaves are largest at the middle of the stem, with factor 1 at t = 0.5, and shrink
        // towards 0.82 at its ends.
        const double grow = 0.82 + 0.18 * std::sin(std::numbers::pi * t);
        // The two leaves of a pair share a point on the stem and splay 0.7 radians, about 40
        // degrees, to either side of its direction.
        drawLeaf(canvas, p, color, k.L * grow, 0.42 * k.L * grow, angle - 0.7 * s);
        drawLeaf(canvas, p, color, k.L * grow, 0.42 * k.L * grow, angle + 0.7 * s);
    }
}

}  // namespace

const ParamsSchemaPtr& AwardBadgeArt::schema() const {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "awardBadge", {artAnchorField(ArtAnchor::topLeft),
                       {"leafPairs", ParamFieldKind::intField, Json(7)},
                       {"wreathRadius", ParamFieldKind::doubleField, Json(0.36)},
                       {"opening", ParamFieldKind::doubleField, Json(0.36)},
                       {"leafScale", ParamFieldKind::doubleField, Json(0.09)},
                       {"stemThickness", ParamFieldKind::doubleField, Json(0.008)},
                       {"medallionRadius", ParamFieldKind::doubleField, Json(0.17)},
                       {"ribbonLength", ParamFieldKind::doubleField, Json(0.22)},
                       {"showMedallion", ParamFieldKind::boolField, Json(true)},
                       {"showRibbons", ParamFieldKind::boolField, Json(true)}});
    return instance;
}

AwardBadgeArt::Layout AwardBadgeArt::layout(const ParamValues& a, QSizeF size) {
    const Measures k = measuresOf(a, size);
    // The distance from the centre that makes room for the larger of the wreath with its leaves
    // and the medallion with its ribbon. With m = 300 and the defaults it is max(122.85, 117) =
    // 122.85. An anchor other than center places the badge this far from the top and left edges.
    const double e = std::max(k.R + 0.55 * k.L, k.Rm + k.Lr);
    const QPointF centre = artAnchorOf(a) == ArtAnchor::center ? QPointF(size.width() / 2, size.height() / 2)
                                                               : QPointF(e, e);
    // The tip's distance from the axis grows with the opening, from 0.28 R at 0 to 0.76 R at 1;
    // the default of 0.36 gives about 0.45 R.
    return {centre, (0.28 + 0.48 * art::clamped(art::number(a, opening), 0, 1)) * k.R};
}

void AwardBadgeArt::paint(Canvas& canvas, QSizeF size, const ParamValues& a, const ArtStyle& style, int64_t) const {
    // An empty ramp leaves the badge out rather than failing the painting.
    if (style.ramp.empty()) return;
    withAnchor(canvas, size, artAnchorOf(a), [&] {
        const Measures k = measuresOf(a, size);
        const Layout placed = layout(a, size);
        const uint32_t leaf = applyOpacity(style.ramp[0], style.opacity);
        // With a single ramp colour the medallion shares the leaves' colour.
        const uint32_t medallion = applyOpacity(style.ramp.size() > 1 ? style.ramp[1] : style.ramp[0], style.opacity);
        const uint32_t ribbon = style.ramp.size() >= 3 ? applyOpacity(style.ramp[2], style.opacity)
                                                       : applyOpacity(medallion, style.opacity);
        if (art::flag(a, showRibbons) && k.Lr > 0) drawRibbons(canvas, placed.centre, ribbon, k.Rm, k.Lr);
        if (art::flag(a, showMedallion)) {
            canvas.drawCircle(placed.centre, k.Rm, Paint::fill(medallion));
            if (style.accentLine)
                canvas.drawCircle(placed.centre, 0.78 * k.Rm,
                                  Paint::stroke(applyOpacity(*style.accentLine, style.opacity), std::max(0.8, 0.008 * k.m)));
        }
        drawLaurelSide(canvas, a, placed.centre, leaf, k, placed.branchTip, -1);
        drawLaurelSide(canvas, a, placed.centre, leaf, k, placed.branchTip, 1);
    });
}

}  // namespace vd
