/*
 * Draws a layer together with its effects, as pass images blended onto the canvas one after
 * another. At record time renderWithEffects resolves the lights, plans the passes, picks a raster
 * scale and tries the pass cache; on a miss it gathers what the painting needs into a PassSources.
 * Playback then runs paintAndDraw, which rasterises the body, paints the passes, blits them and
 * offers them to the cache. That second stage must work from PassSources and PassDraw alone, since
 * the layer and the request may be gone by then. Inside the passes, coordinates are document units
 * times the raster scale; blitPass divides sizes back.
 */
#include "engine/effects/layer_effect_renderer.h"

#include "engine/effects/body_submerge.h"
#include "engine/effects/effect_cache_key.h"
#include "engine/effects/effect_raster_scale.h"
#include "engine/effects/effect_reach.h"
#include "engine/effects/effect_tint.h"
#include "engine/effects/global_light_resolve.h"
#include "engine/effects/inner_effect_painter.h"
#include "engine/effects/layer_effect_cache.h"
#include "engine/effects/layer_fill_opacity.h"
#include "engine/effects/nested_effect_budget.h"
#include "engine/effects/outer_effect_painter.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/picture.h"
#include "framework/logging/log.h"
#include "layers/base/editor_layer.h"
#include "layers/base/layer_render_context.h"
#include "layers/materials/layer_material.h"
#include "layers/text/text_layer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vd {
namespace {

QRectF scaled(const QRectF& rect, double scale) {
    return scale == 1 ? rect
                      : QRectF(QPointF(rect.left() * scale, rect.top() * scale),
                               QPointF(rect.right() * scale, rect.bottom() * scale));
}

void paintBody(Canvas& canvas, const EffectRenderRequest& request, const EffectBodyPainter* painter) {
    if (painter)
        (*painter)(canvas);
    else
        request.layer.render(canvas, request.context);
}

// What the passes of one layer are painted from, as values: made where the layer records, so that
// painting them reads nothing of the layer, the request or the seams' owners.
struct PassSources {
    EffectSeams seams;
    std::vector<LayerEffect> effects;  // scaled
    std::vector<CompositePass> plan;
    double rasterScale = 1;
    QRectF padded;
    QSize size;
    // Where the body image lies, in raster units: the scaled top-left of the body area, which need
    // not be that of the layer's bounds held in bodyRect.
    QPointF bodyOffset;
    QSize bodySize;
    QRectF bodyRect;
    // From the layer's bounds origin to the images' top-left corner, document units.
    QPointF offset;
    // The body (and the silhouette, when it is not the body) at the raster scale with the body
    // rectangle's top-left at (0, 0).
    Picture body;
    std::optional<Picture> silhouette;
    double bodyAlpha = 1;
    // Looked up by equality with the scaled effect, so these pairs must be made from the same
    // scaled copies that the plan holds.
    std::vector<std::pair<BevelEmbossEffect, SilhouettePaint>> bevels;
    std::vector<std::pair<StrokeEffect, SilhouettePaint>> strokes;
    std::vector<std::pair<ReflectionEffect, ReflectionPaint>> reflections;
    // The body with its material; none without one.
    SilhouettePaint material;
    std::optional<QPainterPath> tracedEdge;
    double strokeReach = 0;
    ContourLookups contours;
};

Picture recordBody(const EffectRenderRequest& request, const EffectBodyPainter* painter, const QRectF& r, double scale,
                   QSize size) {
    PictureRecorder recorder;
    Canvas canvas(recorder, QRectF(QPointF(0, 0), QSizeF(size)));
    // The scale is set before the translation, so the shift is in document units and the area's
    // corner lands on (0, 0). With a left edge of 40 and a scale of 2, x = 50 is recorded at (50 -
    // 40) * 2 = 20.
    if (scale != 1) canvas.scale(scale);
    canvas.translate(-r.left(), -r.top());
    paintBody(canvas, request, painter);
    return recorder.endRecording();
}

QImage rasterOf(const Picture& picture, QSize size) {
    QImage image = blankRaster(size.width(), size.height());
    if (image.isNull()) return image;
    Canvas canvas(image);
    canvas.drawPicture(picture);
    return image;
}

// The water lines cut the body only where a reflection painter shows what lies below them.
QImage submerged(const QImage& raster, const PassSources& s) {
    if (raster.isNull() || !s.seams.prepareReflection) return raster;
    return submerge(raster, s.bodyOffset, s.effects, s.bodyRect);
}

struct PassInputs {
    const PassSources& sources;
    const QImage& body;
    const QImage& silhouette;
};

// The prepared paint of an effect: one paint serves every copy of the effect in the plan.
template <typename Effect, typename Prepared>
const Prepared* preparedFor(const std::vector<std::pair<Effect, Prepared>>& prepared, const Effect& effect) {
    for (const auto& [each, paint] : prepared)
        if (each == effect) return &paint;
    return nullptr;
}

template <typename Effect>
void paintPrepared(Canvas& canvas, const std::vector<std::pair<Effect, SilhouettePaint>>& prepared,
                   const Effect& effect, const PassInputs& in) {
    if (const SilhouettePaint* paint = preparedFor(prepared, effect); paint && *paint)
        (*paint)(canvas, in.silhouette, in.sources.bodyOffset);
}

void paintStroke(Canvas& canvas, const StrokeEffect& stroke, const PassInputs& in) {
    paintPrepared(canvas, in.sources.strokes, stroke, in);
}

void paintBevel(Canvas& canvas, const BevelEmbossEffect& bevel, const PassInputs& in) {
    paintPrepared(canvas, in.sources.bevels, bevel, in);
}

// The order of the tests matters: a bevel can fall in the inner category, so it is picked out
// before the category test, which would send it to paintInner without its prepared paint. An
// effect that matches no test paints nothing.
void paintInteriorEffect(Canvas& canvas, const LayerEffect& effect, const PassInputs& in) {
    const QPointF offset = in.sources.bodyOffset;
    if (const auto* overlay = effect.get<ColorOverlayEffect>())
        paintFill(canvas, *overlay, in.silhouette, offset);
    else if (const auto* bevel = effect.get<BevelEmbossEffect>())
        paintBevel(canvas, *bevel, in);
    else if (effect.category() == EffectCategory::inner)
        paintInner(canvas, effect, in.silhouette, offset, in.sources.contours);
    else if (const auto* stroke = effect.get<StrokeEffect>())
        paintStroke(canvas, *stroke, in);
}

// Paints by kind, not in the order of the layer's list: body, colour overlays, inner effects,
// strokes, bevels. Within a kind the list's order holds. With a list of bevel, stroke, overlay,
// the overlay still goes down first and the bevel last.
void paintBodyAndOverlays(Canvas& canvas, const PassInputs& in) {
    const PassSources& s = in.sources;
    const double alpha = s.bodyAlpha;
    const bool dimmed = alpha < 1;
    Paint dim = Paint::withOpacity(alpha);
    dim.color |= 0x00FFFFFFu;
    if (s.material) {
        // The material painter is given no alpha, so a dimmed layer around it fades all it draws
        // as one. The effects below come after the restore and are not dimmed.
        if (dimmed) canvas.saveLayer(QRectF(s.bodyOffset, in.body.size()), dim);
        s.material(canvas, in.body, s.bodyOffset);
        if (dimmed) canvas.restore();
    } else {
        canvas.drawImage(in.body, s.bodyOffset, dimmed ? dim : Paint{});
    }
    for (const LayerEffect& e : s.effects)
        if (const auto* overlay = e.get<ColorOverlayEffect>()) paintFill(canvas, *overlay, in.silhouette, s.bodyOffset);
    for (const LayerEffect& e : s.effects)
        if (e.category() == EffectCategory::inner && !e.get<BevelEmbossEffect>())
            paintInner(canvas, e, in.silhouette, s.bodyOffset, s.contours);
    for (const LayerEffect& e : s.effects)
        if (const auto* stroke = e.get<StrokeEffect>()) paintStroke(canvas, *stroke, in);
    for (const LayerEffect& e : s.effects)
        if (const auto* bevel = e.get<BevelEmbossEffect>()) paintBevel(canvas, *bevel, in);
}

// Paints one pass as an image: the outer effects go down first, then the pass's interior effects,
// then the body with its overlays if this pass carries it. Returns a null image when the raster
// cannot be made.
QImage paintPass(const CompositePass& pass, const PassInputs& in) {
    const PassSources& s = in.sources;
    QImage image = blankRaster(s.size.width(), s.size.height());
    if (image.isNull()) return image;
    Canvas canvas(image);
    canvas.translate(-s.padded.left(), -s.padded.top());
    const bool srcOver = pass.passBlend == BlendMode::srcOver;
    const QPainterPath* traced = s.tracedEdge ? &*s.tracedEdge : nullptr;
    for (const LayerEffect& effect : pass.outerEffects) {
        // A reflection is painted from the body image, the other outer effects from the
        // silhouette. It alone gets a prepared paint, which is null when none was made for it.
        const auto* reflection = effect.get<ReflectionEffect>();
        paintOuter(
            canvas, effect,
            OuterPaintInput{reflection ? in.body : in.silhouette, s.bodyOffset, srcOver, traced, s.strokeReach,
                            s.bodyRect, &s.contours, reflection ? preparedFor(s.reflections, *reflection) : nullptr});
    }
    for (const LayerEffect& effect : pass.interiorEffects) paintInteriorEffect(canvas, effect, in);
    if (pass.paintsBody) paintBodyAndOverlays(canvas, in);
    return image;
}

// The pass images, in plan order; none when the body could not be rasterised.
std::vector<QImage> paintPasses(const PassSources& s) {
    const QImage body = submerged(rasterOf(s.body, s.bodySize), s);
    if (body.isNull()) return {};
    // With no separate silhouette the body image serves as both. Either one failing yields an
    // empty list, which paintAndDraw tells from a full one by its size.
    const QImage silhouette = s.silhouette ? submerged(rasterOf(*s.silhouette, s.bodySize), s) : body;
    if (silhouette.isNull()) return {};
    const PassInputs inputs{.sources = s, .body = body, .silhouette = silhouette};
    std::vector<QImage> images;
    for (const CompositePass& pass : s.plan) images.push_back(paintPass(pass, inputs));
    return images;
}

// Tracing is asked for only when some stroke has a non-zero offset, and then once: the one outline
// serves all the passes. Without a stroke context or the seam there is none.
std::optional<QPainterPath> tracedEdgeFor(const EffectSeams& seams, const std::vector<LayerEffect>& effects,
                                          const std::optional<StrokeContourContext>& stroke) {
    if (!stroke || !seams.tracedEdge) return std::nullopt;
    for (const LayerEffect& effect : effects)
        if (const auto* s = effect.get<StrokeEffect>(); s && s->offset != 0) return seams.tracedEdge(*stroke);
    return std::nullopt;
}

// All passes or nothing: the entries are gathered before the first is drawn, because a miss on a
// later pass makes the caller paint the whole plan, and passes already drawn would then be blended
// twice. The entries are held by value, so an eviction meanwhile does not take them away.
bool drawCached(Canvas& canvas, const EffectRenderRequest& request, const std::string& key,
                const std::vector<CompositePass>& plan, double scale) {
    LayerEffectCache& cache = LayerEffectCache::instance();
    std::vector<LayerEffectCache::Entry> found;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        std::optional<LayerEffectCache::Entry> entry =
            cache.touch(LayerEffectCache::passKey(request.layer.id(), key, int(i)));
        if (!entry) return false;
        found.push_back(std::move(*entry));
    }
    const QPointF origin = request.layer.bounds().topLeft();
    for (std::size_t i = 0; i < plan.size(); ++i)
        blitPass(canvas, found[i].image, origin + found[i].offset, plan[i].passBlend, scale, request.blitOpacity);
    return true;
}

// The bytes a level holds while it rasterises: the body, the silhouette and every pass image.
std::int64_t passBytes(const QRectF& bodyArea, const std::vector<LayerEffect>& enabled, double scale,
                       std::size_t passes) {
    std::vector<LayerEffect> effects;
    for (const LayerEffect& effect : enabled) effects.push_back(scale == 1 ? effect : effect.scaledBy(scale));
    const QRectF padded = paddedPassRect(bodyArea, effects, scale);
    // Works in 64 bits, four bytes a pixel, each side rounded up. A padded area of 1000.2 by 500
    // with three passes gives 1001 * 500 * 4 * 5 = 10,010,000 bytes.
    return std::int64_t(std::ceil(padded.width())) * std::int64_t(std::ceil(padded.height())) * 4 *
           std::int64_t(passes + 2);
}

// The raster scale whose images fit what the levels around this one have left: the chosen one,
// halved at most three times; 0 when none fits.
double nestedRasterScale(double scale, const QRectF& bodyArea, const std::vector<LayerEffect>& enabled,
                         std::size_t passes) {
    // From a chosen scale of 2 it tries 2, 1, 0.5 and 0.25. The padding is worked out anew each
    // time, since passBytes scales the effects as well.
    for (int halvings = 0; halvings <= 3; ++halvings, scale /= 2)
        if (passBytes(bodyArea, enabled, scale, passes) <= NestedEffectBudget::available()) return scale;
    return 0;
}

void drawPlain(Canvas& canvas, const EffectRenderRequest& request) {
    if (request.blitOpacity >= 1 || std::isnan(request.blitOpacity)) {
        paintBody(canvas, request, request.body);
        return;
    }
    // The layer fades the body as a whole; fading its parts one by one would let them show through
    // where they overlap. A negative opacity becomes 0.
    canvas.saveLayer(std::nullopt, Paint::withOpacity(std::max(0.0, request.blitOpacity)));
    paintBody(canvas, request, request.body);
    canvas.restore();
}

struct SlowInputs {
    const std::optional<BevelContext>& bevel;
    const std::optional<StrokeContourContext>& stroke;
};

// Prepares the stroke, bevel or reflection as a pass paints it, once for each distinct copy.
void prepareSlow(PassSources& s, const LayerEffect& effect, const SlowInputs& slow) {
    // The search for an earlier paint goes by equality, so two identical effects share one. An
    // empty paint is stored too, so its seam is not asked again.
    if (const auto* reflection = effect.get<ReflectionEffect>();
        reflection && s.seams.prepareReflection && !preparedFor(s.reflections, *reflection))
        s.reflections.emplace_back(*reflection, s.seams.prepareReflection(*reflection));
    if (const auto* stroke = effect.get<StrokeEffect>();
        stroke && s.seams.prepareStroke && !preparedFor(s.strokes, *stroke))
        s.strokes.emplace_back(
            *stroke, s.seams.prepareStroke(*stroke, usesTracedEdge(*stroke) && slow.stroke ? &*slow.stroke : nullptr));
    if (const auto* bevel = effect.get<BevelEmbossEffect>();
        bevel && slow.bevel && s.seams.prepareBevel && !preparedFor(s.bevels, *bevel))
        s.bevels.emplace_back(*bevel, s.seams.prepareBevel(*bevel, *slow.bevel, s.effects));
}

// The sources of the layer's passes: the body recorded, the bevels prepared. None when the pass
// images would be empty or above their cap.
std::optional<PassSources> sourcesFor(const EffectRenderRequest& request, const std::vector<LayerEffect>& enabled,
                                      const QRectF& bodyArea, double rasterScale, const SlowInputs& slow) {
    const EditorLayer& layer = request.layer;
    PassSources s;
    s.seams = EffectSeams::current();
    for (const LayerEffect& effect : enabled)
        s.effects.push_back(rasterScale == 1 ? effect : effect.scaledBy(rasterScale));
    // Planned again from the scaled effects, whose copies the passes paint. It must give the same
    // passes in the same order as the caller's plan, because drawCached reads the kept images by
    // that plan's indices.
    s.plan = planPasses(s.effects, isHollow(layer));
    s.padded = paddedPassRect(bodyArea, s.effects, rasterScale);
    s.size = QSize(int(std::ceil(s.padded.width())), int(std::ceil(s.padded.height())));
    if (s.size.width() <= 0 || s.size.height() <= 0) return std::nullopt;
    // Widened before multiplying, as the product of two ints could overflow. An oversized pass
    // stops here, before the body is recorded.
    if (std::int64_t(s.size.width()) * s.size.height() > kMaxPassPixels) {
        logWarning("LayerEffectRenderer", "pass image too large for " + layer.id());
        return std::nullopt;
    }
    s.rasterScale = rasterScale;
    s.bodyOffset = scaled(bodyArea, rasterScale).topLeft();
    s.bodySize = QSize(int(std::ceil(bodyArea.width() * rasterScale)), int(std::ceil(bodyArea.height() * rasterScale)));
    s.bodyRect = scaled(layer.bounds(), rasterScale);
    // Turns the raster corner back to document units and measures it from the bounds: a padded
    // left of 180 at scale 2 with bounds starting at 100 gives 180 / 2 - 100 = -10, ten units
    // outside the layer.
    s.offset = s.padded.topLeft() / rasterScale - layer.bounds().topLeft();
    s.body = recordBody(request, request.body, bodyArea, rasterScale, s.bodySize);
    if (request.silhouette) s.silhouette = recordBody(request, request.silhouette, bodyArea, rasterScale, s.bodySize);
    s.bodyAlpha = bodyAlphaFor(layer);
    if (const auto& material = layer.common().material; material && s.seams.prepareMaterial)
        s.material = s.seams.prepareMaterial(*material, request.backdrop, rasterScale,
                                             dynamic_cast<const TextLayer*>(&layer) != nullptr);
    s.tracedEdge = tracedEdgeFor(s.seams, s.effects, slow.stroke);
    s.strokeReach = outwardStrokeReach(s.effects);
    for (const LayerEffect& effect : s.effects) {
        prepareSlow(s, effect, slow);
        // Contour tables are built on the UI thread, so they are looked up now; a contour missed
        // here is not ready at playback.
        s.contours.prepare(effect);
    }
    // A hollow layer's blended passes paint copies of its interior effects in source-over.
    for (const CompositePass& pass : s.plan)
        for (const LayerEffect& effect : pass.interiorEffects) prepareSlow(s, effect, slow);
    return s;
}

// Where the passes are drawn and kept.
struct PassDraw {
    QPointF boundsOrigin;
    double blitOpacity = 1;
    bool keep = false;
    std::string layerId;
    std::string key;
    // The layer's tag as it was recorded; if the layer is invalidated before playback the tags
    // differ and putIfCurrent keeps nothing.
    std::string generation;
    // A backdrop rastered at playback: its tag completes the key.
    std::shared_ptr<const LazyImage> backdropLater;
};

void paintAndDraw(Canvas& canvas, const PassSources& s, const PassDraw& d) {
    std::vector<QImage> images = paintPasses(s);
    // A list shorter than the plan means the body or silhouette could not be rasterised; nothing
    // is drawn or kept.
    if (images.size() != s.plan.size()) return;
    const QPointF origin = d.boundsOrigin + s.offset;
    for (std::size_t i = 0; i < images.size(); ++i)
        if (!images[i].isNull()) blitPass(canvas, images[i], origin, s.plan[i].passBlend, s.rasterScale, d.blitOpacity);
    if (!d.keep) return;
    LayerEffectCache& cache = LayerEffectCache::instance();
    const std::string key = d.backdropLater ? d.key + backdropKeyTag(d.backdropLater->get()) : d.key;
    // Keeping comes after drawing, because the images are moved into the cache here.
    for (std::size_t i = 0; i < images.size(); ++i)
        cache.putIfCurrent(LayerEffectCache::passKey(d.layerId, key, int(i)), std::move(images[i]), s.offset, d.layerId,
                           d.generation);
}

}  // namespace

void blitPass(Canvas& canvas, const QImage& image, QPointF offset, BlendMode mode, double rasterScale, double opacity) {
    Paint paint = blendPaint(mode);
    // Opacity goes into the alpha byte over white: 0.5 * 255 = 127.5 rounds to 128, giving
    // 0x80FFFFFF. Values below 0 clamp to 0; 1 and above leave the paint as blendPaint made it.
    if (opacity < 1) paint.color = (std::uint32_t(std::lround(std::clamp(opacity, 0.0, 1.0) * 255)) << 24) | 0xFFFFFFu;
    if (rasterScale == 1) {
        canvas.drawImage(image, offset, paint);
        return;
    }
    // At other scales the image is resampled to its document size: 300 by 200 pixels at scale 2
    // cover 150 by 100 units.
    paint.filterQuality = FilterQuality::medium;
    canvas.drawImageRect(image, QRectF(image.rect()),
                         QRectF(offset, QSizeF(image.width() / rasterScale, image.height() / rasterScale)), paint);
}

void renderWithEffects(Canvas& canvas, const EffectRenderRequest& request) {
    const EditorLayer& layer = request.layer;
    std::vector<LayerEffect> storage;
    const std::vector<LayerEffect>& resolved =
        resolveGlobalLightAll(layer.effects(), request.globalLight.value_or(GlobalLightScope::current()), storage);
    std::vector<LayerEffect> enabled;
    for (const LayerEffect& effect : resolved)
        if (effect.isEnabled()) enabled.push_back(effect);
    // A material alone still needs the passes, as the body is painted through it; only a layer
    // with neither takes the plain way.
    if (enabled.empty() && !layer.common().material) {
        drawPlain(canvas, request);
        return;
    }
    const QRectF bodyArea = effectBodyRect(layer, request.context);
    const std::vector<CompositePass> plan = planPasses(enabled, isHollow(layer));
    // The scale is settled in two steps: this one from the layer, its effects and the quantised
    // scale, the next lowering it until the passes fit the budget left. The negated tests also
    // stop on a NaN.
    const double chosen = effectRasterScale(request.quantizedScale, layer, enabled, bodyArea);
    // A raster side of 0 (no area, or no scale that keeps the passes within their cap) skips it.
    if (!(chosen > 0)) return;
    const double scale = nestedRasterScale(chosen, bodyArea, enabled, plan.size());
    if (!(scale > 0)) {
        if (NestedEffectBudget::takeWarning())
            logWarning("LayerEffectRenderer", "effects nested beyond their budget of " +
                                                  std::to_string(NestedEffectBudget::cap() >> 20) +
                                                  " MiB are drawn without them, from " + layer.id());
        drawPlain(canvas, request);
        return;
    }
    LayerEffectCache& cache = LayerEffectCache::instance();
    const std::string prefix = tagPrefixFor(layer);
    const auto bevel = bevelContextFor(layer, enabled, prefix, scale, cache);
    const auto stroke = strokeContourContextFor(layer, enabled, prefix, scale, cache);
    const std::string key =
        effectKey(EffectKeyInput{layer, enabled, scale, request.backdrop, prefix, bevel, stroke, bodyArea});
    // Over a backdrop still to be rastered the key is not whole yet, and no kept pass can match it:
    // that backdrop is new.
    const bool backdropPending = request.backdrop && request.backdrop->pending();
    // A bypassed cache is neither read here nor given the new passes later, through the draw's
    // keep flag.
    if (!request.bypassCache && !backdropPending && drawCached(canvas, request, key, plan, scale)) return;
    // Held while the body records: the levels inside it choose their raster scales meanwhile.
    const NestedEffectBudget::Hold hold(passBytes(bodyArea, enabled, scale, plan.size()));
    std::optional<PassSources> sources = sourcesFor(request, enabled, bodyArea, scale, SlowInputs{bevel, stroke});
    if (!sources) return;
    // Copies of what drawing needs from the layer and the request, taken now because the deferred
    // painting may run after both are gone.
    const PassDraw draw{layer.bounds().topLeft(),
                        request.blitOpacity,
                        !request.bypassCache,
                        layer.id(),
                        key,
                        cache.generationTag(layer.id()),
                        backdropPending ? request.backdrop->later : nullptr};
    // The blurs, dilations, bevel amounts, finishes and reflections run where the picture plays, from
    // values alone.
    canvas.drawDeferred([sources = std::make_shared<const PassSources>(std::move(*sources)), draw](Canvas& target) {
        paintAndDraw(target, *sources, draw);
    });
}

}  // namespace vd
