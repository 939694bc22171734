/*
 * Paints effects that lie inside a body from the body's silhouette, each in a canvas layer that
 * carries the effect's blend mode. Shadows and plain edge glows are tinted directly; satin and the
 * other glows first build a grey amount image, which the contour shader turns into a mask to be
 * tinted and clipped to the body. ContourLookups::prepare has to run for an effect before it is
 * painted, since painting just reads the stored entries through find, and a contoured effect whose
 * inputs are not ready paints nothing.
 */
#include "engine/effects/inner_effect_painter.h"

#include "core/fill/fill_style.h"
#include "engine/effects/contour_lut_textures.h"
#include "engine/effects/contour_map_shader.h"
#include "engine/effects/effect_tint.h"
#include "framework/canvas/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

// Source-in with white keeps an image's alpha and replaces its colour, so the silhouette's own
// colours do not affect the amount.
Paint whiteCoverage() {
    Paint paint;
    paint.colorFilter = ColorFilter::mode(0xFFFFFFFFu, BlendMode::srcIn);
    return paint;
}

// Decal treats everything outside the image as transparent, so coverage fades out at its borders;
// a sigma of 0 sets no filter.
Paint blurred(double sigma, BlendMode mode = BlendMode::srcOver) {
    Paint paint = blendPaint(mode);
    if (sigma > 0) paint.imageFilter = ImageFilter::blur(sigma, sigma, TileMode::decal);
    return paint;
}

QSize wholeSize(const QRectF& box) {
    return QSize(std::max(1, int(std::ceil(box.width()))), std::max(1, int(std::ceil(box.height()))));
}

// Fills the silhouette, then erases it with a shifted, blurred copy of itself, leaving colour
// where that copy is thin. A shift of (5, 5) leaves it along the top and left edges; a glow's zero
// shift leaves it along every edge. Choke is added to the blur's sigma.
void paintInnerTinted(Canvas& canvas, const QImage& silhouette, QPointF offset, const FillStyle& fill, QPointF shift,
                      BlendMode mode, double opacity, double blur, double choke) {
    const QRectF body(offset, silhouette.size());
    const double pad = 3 * std::max(blur, 0.0) + 4;
    canvas.saveLayer(body.adjusted(-pad, -pad, pad, pad), blendPaint(mode));
    canvas.drawImage(silhouette, offset);
    canvas.drawRect(body, tintPaint(fill, BlendMode::srcIn, body, opacity));
    canvas.drawImage(silhouette, offset + shift, blurred(blur + choke, BlendMode::dstOut));
    canvas.restore();
}

void paintContouredInnerGlow(Canvas& canvas, const InnerGlowEffect& glow, const QImage& silhouette, QPointF offset,
                             const ContourLookups& contours) {
    const ContourInputs inputs = contours.find(glow.contour, glow.contourAntiAliased);
    if (!inputs.ready) return;
    const QRectF box(offset, silhouette.size());
    const QImage amount = amountImage(silhouette, offset, box, glow.blur + glow.choke);
    const bool fromEdge = glow.source == GlowSource::edge;
    if (const auto mask = contourMask(fromEdge, inputs.table, amount, glow.range, false))
        paintMaskTinted(canvas, *mask, box, glow.fillStyle, glow.blendMode, box, glow.opacity, &silhouette, offset);
}

// Satin is the difference of two blurred silhouettes moved by the same distance in opposite
// directions: black where both or neither cover, bright where just one does.
void paintSatin(Canvas& canvas, const SatinEffect& satin, const QImage& silhouette, QPointF offset,
                const ContourLookups& contours) {
    const ContourInputs inputs = contours.find(satin.contour, satin.contourAntiAliased);
    if (!inputs.ready) return;
    const QRectF box(offset, silhouette.size());
    const double a = satin.angleDeg * std::numbers::pi / 180;
    // The sine is negated because y points down: 90 degrees at distance 10 moves the first copy
    // about 10 up.
    const QPointF v = QPointF(std::cos(a), -std::sin(a)) * satin.distance;
    const QSize size = wholeSize(box);
    QImage difference = blankRaster(size.width(), size.height());
    if (difference.isNull()) return;
    {
        Canvas c(difference);
        c.translate(-box.left(), -box.top());
        // The opaque black base gives areas without coverage the amount 0 and the difference blend
        // something to work against.
        c.drawRect(box, Paint::fill(0xFF000000u));
        c.saveLayer(box, blurred(satin.size));
        c.drawImage(silhouette, offset + v, whiteCoverage());
        c.restore();
        c.saveLayer(box, blurred(satin.size, BlendMode::difference));
        c.drawImage(silhouette, offset - v, whiteCoverage());
        c.restore();
    }
    if (const auto mask = contourMask(false, inputs.table, difference, SatinEffect::range, satin.invert))
        paintMaskTinted(canvas, *mask, box, satin.fillStyle, satin.blendMode, box, satin.opacity, &silhouette, offset);
}

}  // namespace

// A missing or linear contour is ready without a table. Otherwise a table is requested if it is
// not there yet, and the inputs count as ready only if it can be had at once.
ContourInputs contourInputs(const std::optional<EffectContour>& contour, bool antiAliased) {
    ContourMapShader& shader = ContourMapShader::instance();
    shader.ensureReady();
    if (!shader.isReady()) return {};
    if (!contour || contour->isLinear()) return {std::nullopt, true};
    ContourLutTextures& tables = ContourLutTextures::instance();
    if (!tables.lutReady(*contour, antiAliased)) tables.ensureLut(*contour, antiAliased);
    std::optional<QImage> table = tables.lutFor(*contour, antiAliased);
    const bool ready = table.has_value();
    return {std::move(table), ready};
}

// Effects with the same contour and anti-aliasing share one entry. A pair already held is not
// looked up again, whatever its result was.
void ContourLookups::prepare(const LayerEffect& effect) {
    const std::optional<ContourUse> use = contourUseOf(effect);
    if (!use) return;
    const std::optional<EffectContour>& contour = *use->contour;
    const bool held = std::ranges::any_of(
        _entries, [&](const Entry& each) { return each.contour == contour && each.antiAliased == use->antiAliased; });
    if (!held) _entries.push_back(Entry{contour, use->antiAliased, contourInputs(contour, use->antiAliased)});
}

// A pair that was not prepared gives default inputs; nothing is looked up here.
ContourInputs ContourLookups::find(const std::optional<EffectContour>& contour, bool antiAliased) const {
    for (const Entry& each : _entries)
        if (each.contour == contour && each.antiAliased == antiAliased) return each.inputs;
    return {};
}

// Draws the silhouette in white on opaque black, so that brightness stands for blurred coverage.
// The blur belongs to the layer and therefore acts on the copies below as one shape.
QImage amountImage(const QImage& silhouette, QPointF offset, const QRectF& box, double sigma, double spread) {
    const QSize size = wholeSize(box);
    QImage amount = blankRaster(size.width(), size.height());
    if (amount.isNull()) return amount;
    Canvas canvas(amount);
    canvas.translate(-box.left(), -box.top());
    canvas.drawRect(box, Paint::fill(0xFF000000u));
    canvas.saveLayer(box, blurred(sigma));
    const Paint white = whiteCoverage();
    // Widens the shape before the blur: with a spread of 3, a pixel at (10, 10) also lands at (7,
    // 10), (13, 10), (10, 7) and (10, 13).
    if (spread > 0)
        for (const QPointF shift : {QPointF(-spread, 0), QPointF(spread, 0), QPointF(0, -spread), QPointF(0, spread)})
            canvas.drawImage(silhouette, offset + shift, white);
    canvas.drawImage(silhouette, offset, white);
    canvas.restore();
    return amount;
}

// A null amount, as from a box over the pixel limit, gives no mask, and the callers here then draw
// nothing.
std::optional<QImage> contourMask(bool fromEdge, const std::optional<QImage>& table, const QImage& amount, double range,
                                  bool invert) {
    if (amount.isNull()) return std::nullopt;
    return ContourMapShader::instance().render(fromEdge, table, amount, range, invert);
}

// The tint covers box, but a gradient is laid out over tintRect, so the two may differ.
void paintMaskTinted(Canvas& canvas, const QImage& mask, const QRectF& box, const FillStyle& fill, BlendMode mode,
                     const QRectF& tintRect, double opacity, const QImage* clipBody, QPointF clipOffset) {
    canvas.saveLayer(box, blendPaint(mode));
    canvas.drawImage(mask, box.topLeft());
    canvas.drawRect(box, tintPaint(fill, BlendMode::srcIn, tintRect, opacity));
    // Destination-in keeps the tint where the body has coverage. Inside the layer it cuts the mask
    // alone, not what the canvas already shows.
    if (clipBody) canvas.drawImage(*clipBody, clipOffset, blendPaint(BlendMode::dstIn));
    canvas.restore();
}

void paintInner(Canvas& canvas, const LayerEffect& effect, const QImage& silhouette, QPointF offset,
                const ContourLookups& contours) {
    if (const auto* shadow = effect.get<InnerShadowEffect>()) {
        paintInnerTinted(canvas, silhouette, offset, shadow->fillStyle, QPointF(shadow->offset.dx, shadow->offset.dy),
                         shadow->blendMode, shadow->opacity, shadow->blur, shadow->choke);
    } else if (const auto* satin = effect.get<SatinEffect>()) {
        paintSatin(canvas, *satin, silhouette, offset, contours);
    } else if (const auto* glow = effect.get<InnerGlowEffect>()) {
        // The direct route can only fade inwards from the edge, so a glow from the centre takes
        // the shader route even without a contour.
        if (glow->hasContour() || glow->source == GlowSource::center)
            paintContouredInnerGlow(canvas, *glow, silhouette, offset, contours);
        else
            paintInnerTinted(canvas, silhouette, offset, glow->fillStyle, QPointF(0, 0), glow->blendMode, glow->opacity,
                             glow->blur, glow->choke);
    }
}

// The layer is needed for the source-in tint: drawn straight on the canvas, it would take its
// shape from what is already there instead of from the silhouette.
void paintFill(Canvas& canvas, const ColorOverlayEffect& overlay, const QImage& silhouette, QPointF offset) {
    const QRectF rect(offset, silhouette.size());
    canvas.saveLayer(rect, blendPaint(overlay.blendMode));
    canvas.drawImage(silhouette, offset);
    canvas.drawRect(rect, tintPaint(overlay.fillStyle, BlendMode::srcIn, rect, overlay.opacity));
    canvas.restore();
}

}  // namespace vd
