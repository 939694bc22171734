/*
 * Paints a stroke in one of two ways, each composed in a layer of its own and blended onto the
 * canvas as a whole. The direct way grows the silhouette, tints it and cuts the body out. The
 * traced way copies what the contour cache holds into a TracedLookups at preparation, so the
 * returned paint can draw without reading the cache. Only when a trace is still to be asked for
 * does the paint go back to the cache, through postRequest.
 */
#include "engine/effects/stroke_contour/stroke_effect_painter.h"

#include "core/geometry/dash_path.h"
#include "engine/effects/effect_cache_key.h"
#include "engine/effects/effect_seams.h"
#include "engine/effects/effect_tint.h"
#include "engine/effects/outer_effect_painter.h"
#include "engine/effects/stroke_contour/offset_contour.h"
#include "engine/effects/stroke_contour/stroke_contour_cache.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/image_filter.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace vd {
namespace {

// How far the band reaches out of and into the body, and the signed distance of its inner side
// from the edge. A width of 6 gives 0, 6, -6 inside, 6, 0, 0 outside and 3, 3, -3 at the center;
// the outer side is innerBase plus the width.
struct Radii {
    double grow, erode, innerBase;
};

Radii radiiOf(const StrokeEffect& effect) {
    const double w = effect.width;
    switch (effect.position) {
        case StrokePosition::inside:
            return {0, w, -w};
        case StrokePosition::outside:
            return {w, 0, 0};
        case StrokePosition::center:
            return {w / 2, w / 2, -w / 2};
    }
    return {0, 0, 0};
}

Paint layerPaint(BlendMode mode) {
    Paint paint;
    paint.blendMode = mode;
    return paint;
}

void paintDilatedStroke(Canvas& canvas, const StrokeEffect& effect, const QImage& silhouette, QPointF offset) {
    const QRectF rect(offset, silhouette.size());
    const Radii r = radiiOf(effect);
    // The margin of 4 leaves room past the grown edge. The effect's blend mode applies once, at
    // restore, so overlapping copies do not blend with the canvas one by one.
    canvas.saveLayer(rect.adjusted(-r.grow - 4, -r.grow - 4, r.grow + 4, r.grow + 4), layerPaint(effect.blendMode));
    Paint copies;
    copies.filterQuality = FilterQuality::medium;
    // The filled image is larger than the silhouette by pad on each side, hence the shift back.
    if (const std::optional<GrownSilhouette> filled = gapFilledDilation(silhouette, r.grow))
        canvas.drawImage(filled->image, offset - QPointF(filled->pad, filled->pad), copies);
    else
        for (const QPointF& shift : dilateShifts(r.grow)) canvas.drawImage(silhouette, offset + shift, copies);
    const QRectF grown = rect.adjusted(-r.grow, -r.grow, r.grow, r.grow);
    // srcIn keeps the alpha of the copies and replaces their colour, so it has to come after them
    // and before the cut.
    canvas.drawRect(grown, tintPaint(effect.fillStyle, BlendMode::srcIn, rect, effect.opacity));
    Paint cut = layerPaint(BlendMode::dstOut);
    // Eroding the cutter leaves a rim of the body uncut; without it the part of the band inside
    // the edge would vanish.
    if (r.erode != 0) cut.imageFilter = ImageFilter::erode(r.erode, r.erode);
    canvas.drawImage(silhouette, offset, cut);
    if (effect.position == StrokePosition::inside) canvas.drawImage(silhouette, offset, layerPaint(BlendMode::dstIn));
    canvas.restore();
}

// Keeps what lies within the edge grown by outer, then removes what lies within it grown by inner.
// Each shape is composed in its own layer, so the blend mode acts on the finished shape. The rect
// must cover everything drawn so far, as nothing beyond it is clipped.
void clipToBand(Canvas& canvas, const QPainterPath& edge, const QRectF& rect, double inner, double outer) {
    canvas.saveLayer(rect, layerPaint(BlendMode::dstIn));
    drawGrownShape(canvas, edge, outer);
    canvas.restore();
    canvas.saveLayer(rect, layerPaint(BlendMode::dstOut));
    drawGrownShape(canvas, edge, inner);
    canvas.restore();
}

void drawDots(Canvas& canvas, const std::vector<QPointF>& centres, double radius, const Paint& paint) {
    for (const QPointF& centre : centres) canvas.drawCircle(centre, radius, paint);
}

void strokeDashes(Canvas& canvas, const QPainterPath& dashes, double width, Paint paint) {
    paint.style = PaintStyle::stroke;
    paint.strokeWidth = width;
    // Butt caps add no length, so dashes and gaps keep the lengths they were laid out with.
    paint.strokeCap = StrokeCap::butt;
    paint.strokeJoin = StrokeJoin::round;
    canvas.drawPath(dashes, paint);
}

// What a traced stroke paints from, looked up where its layer records.
struct TracedLookups {
    StrokeEffect effect;
    std::string key;
    std::string signature;
    bool requestTrace = false;
    std::optional<QPainterPath> traced;
    std::vector<ContourLoop> loops;
};

void lookUp(TracedLookups& in) {
    StrokeContourCache& cache = StrokeContourCache::instance();
    // Read before the lookup: it is false for a fresh edge and for one on its way. noteNeeded
    // skips the first and records the second, so a settled render waits for it.
    in.requestTrace = cache.needsTrace(in.key, in.signature);
    // A trace still to be asked for is noted when it is asked for, as a paint asks, then notes.
    if (!in.requestTrace) cache.noteNeeded(in.key, in.signature);
    // May be the edge of an older signature, which is drawn until the new one lands.
    in.traced = cache.lookup(in.key);
    // The loops serve only offsetContourPath, so they are not copied for a stroke on the edge.
    if (in.traced && in.effect.offset != 0) in.loops = cache.lookupLoops(in.key).value_or(std::vector<ContourLoop>{});
}

void paintTracedFrom(Canvas& canvas, const TracedLookups& in, const QImage& silhouette, QPointF offset) {
    const std::optional<QPainterPath>& traced = in.traced;
    if (!traced) return;
    const StrokeEffect& effect = in.effect;
    const QPainterPath edge = traced->translated(offset);
    const double w = effect.width;
    const QRectF rect(offset, silhouette.size());
    // An outside stroke of width 4 at offset 3 runs from 3 to 7 with its centre line at 5.
    const double inner = radiiOf(effect).innerBase + effect.offset, outer = inner + w, centre = inner + w / 2;
    // The width is the floor because outer turns negative for a band deep inside: width 4 inside
    // at offset -10 gives outer -10 and a bound of 8.
    const double bound = std::max(w, outer) + 4;
    const QRectF band = rect.adjusted(-bound, -bound, bound, bound);
    canvas.saveLayer(band, layerPaint(effect.blendMode));
    Paint paint = tintPaint(effect.fillStyle, BlendMode::srcOver, rect, effect.opacity);
    paint.antiAlias = true;
    const auto [dash, gap] = strokeDashAndGap(effect);
    if (effect.offset != 0) {
        QPainterPath clip = edge;
        // With odd-even filling, a loop nested in another is a hole whichever way it winds.
        clip.setFillRule(Qt::OddEvenFill);
        const QPainterPath along = offsetContourPath(in.loops, centre).translated(offset);
        if (effect.dashStyle == StrokeDashStyle::dotted)
            drawDots(canvas, evenDotCentres(along, gap + w), w / 2, paint);
        else if (effect.dashStyle == StrokeDashStyle::dashed)
            strokeDashes(canvas, evenDashPath(along, dash, gap), w + 2, paint);
        else
            canvas.drawRect(band, paint);
        // Gives the band its final sides: the solid case has filled the whole rect, and dashes
        // were stroked 2 wider than the band.
        clipToBand(canvas, clip, band, inner, outer);
    } else if (effect.dashStyle == StrokeDashStyle::dotted) {
        const double side = effect.position == StrokePosition::center    ? 0
                            : effect.position == StrokePosition::outside ? -w / 2
                                                                         : w / 2;
        // The step runs from centre to centre, so dots of width 6 with a gap of 6 stand 12 apart.
        drawDots(canvas, evenDotCentres(edge, gap + w, side), w / 2, paint);
    } else {
        // Off the center position the line is drawn double, since half of it falls on the wrong
        // side of the edge and is cut below: width 5 strokes 10 and keeps 5.
        strokeDashes(canvas, evenDashPath(edge, dash, gap), effect.position == StrokePosition::center ? w : 2 * w,
                     paint);
    }
    // Cut with the silhouette's own alpha rather than the traced path, so soft edge pixels meet
    // the body exactly.
    if (effect.offset == 0 && effect.position == StrokePosition::outside)
        canvas.drawImage(silhouette, offset, layerPaint(BlendMode::dstOut));
    if (effect.offset == 0 && effect.position == StrokePosition::inside)
        canvas.drawImage(silhouette, offset, layerPaint(BlendMode::dstIn));
    canvas.restore();
}

void paintTraced(Canvas& canvas, const TracedLookups& in, const QImage& silhouette, QPointF offset) {
    // The pixels are copied because a kept request may run after the caller's image has changed.
    if (in.requestTrace && StrokeContourCache::instance().postRequest(in.key, in.signature, silhouette.copy())) {
        // Asked for on the UI thread: a trace that landed at once is painted at once.
        TracedLookups now = in;
        lookUp(now);
        paintTracedFrom(canvas, now, silhouette, offset);
        return;
    }
    paintTracedFrom(canvas, in, silhouette, offset);
}

}  // namespace

std::pair<double, double> strokeDashAndGap(const StrokeEffect& effect) {
    const double w = effect.width;
    // A stored length of 0 or less is automatic: width 1 gives dots a gap of 2, and width 3 gives
    // dashes of 9 with gaps of 6.
    if (effect.dashStyle == StrokeDashStyle::dotted) return {0, effect.dashGap > 0 ? effect.dashGap : std::max(2.0, w)};
    return {effect.dashLength > 0 ? effect.dashLength : std::max(4.0, 3 * w),
            effect.dashGap > 0 ? effect.dashGap : std::max(4.0, 2 * w)};
}

SilhouettePaint prepareStrokeEffect(const StrokeEffect& effect, const StrokeContourContext* context) {
    // Also on the solid path: the position table's radii would turn negative.
    if (!(effect.width > 0)) return {};
    if (!usesTracedEdge(effect))
        return [effect](Canvas& canvas, const QImage& silhouette, QPointF offset) {
            if (!silhouette.isNull()) paintDilatedStroke(canvas, effect, silhouette, offset);
        };
    if (!context) return {};
    auto in = std::make_shared<TracedLookups>();
    in->effect = effect;
    in->key = StrokeContourCache::keyFor(context->layerId, context->rasterScale);
    in->signature = context->signature;
    // Copied out of the context beforehand, so the paint keeps no pointer to it.
    lookUp(*in);
    return [in = std::shared_ptr<const TracedLookups>(std::move(in))](Canvas& canvas, const QImage& silhouette,
                                                                      QPointF offset) {
        if (!silhouette.isNull()) paintTraced(canvas, *in, silhouette, offset);
    };
}

void paintStrokeEffect(Canvas& canvas, const StrokeEffect& effect, const QImage& silhouette, QPointF offset,
                       const StrokeContourContext* context) {
    // Returns before preparing, so an empty pass neither looks up nor notes a trace.
    if (silhouette.isNull()) return;
    if (const SilhouettePaint paint = prepareStrokeEffect(effect, context)) paint(canvas, silhouette, offset);
}

std::string strokeDashCacheTag(const StrokeContourContext& context) {
    const StrokeContourCache& cache = StrokeContourCache::instance();
    const std::string key = StrokeContourCache::keyFor(context.layerId, context.rasterScale);
    // "1" is a fresh edge, "s" an older one still held and "0" none, so a picture cached with an
    // old or missing edge is not reused once the trace lands.
    return "|sd=" + hashText(context.signature) +
           (cache.isFresh(key, context.signature) ? "1"
            : cache.lookup(key)                   ? "s"
                                                  : "0");
}

}  // namespace vd
