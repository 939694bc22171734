#include "engine/effects/layer_effect_renderer.h"

#include "framework/canvas/canvas.h"
#include "framework/logging/log.h"
#include "layers/base/editor_layer.h"
#include "layers/base/layer_render_context.h"
#include "layers/text/text_layer.h"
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

#include <cmath>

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

// The body drawn at the scale with the body rectangle's top-left at (0, 0).
QImage rasterizeBody(const EffectRenderRequest& request, const EffectBodyPainter* painter, const QRectF& r,
                     double scale) {
    QImage image = blankRaster(int(std::ceil(r.width() * scale)), int(std::ceil(r.height() * scale)));
    if (image.isNull()) return image;
    Canvas canvas(image);
    if (scale != 1) canvas.scale(scale);
    canvas.translate(-r.left(), -r.top());
    paintBody(canvas, request, painter);
    return image;
}

// The water lines cut the body only where a reflection painter shows what lies below them.
QImage submerged(const QImage& raster, QPointF offset, const std::vector<LayerEffect>& effects,
                 const QRectF& bodyRect) {
    if (raster.isNull() || !EffectSeams::current().paintReflection) return raster;
    return submerge(raster, offset, effects, bodyRect);
}

struct PassInputs {
    const EffectRenderRequest& request;
    const std::vector<LayerEffect>& effects;  // scaled
    const QImage& body;
    const QImage& silhouette;
    QPointF bodyOffset;
    QRectF bodyRect;
    double rasterScale;
    const std::optional<BevelContext>& bevel;
    const std::optional<StrokeContourContext>& stroke;
    const QPainterPath* tracedEdge;
    double strokeReach;
};

void paintStroke(Canvas& canvas, const StrokeEffect& stroke, const PassInputs& in) {
    if (const auto& paint = EffectSeams::current().paintStroke)
        paint(canvas, stroke, in.silhouette, in.bodyOffset,
              usesTracedEdge(stroke) && in.stroke ? &*in.stroke : nullptr);
}

void paintBevel(Canvas& canvas, const BevelEmbossEffect& bevel, const PassInputs& in) {
    if (const auto& paint = EffectSeams::current().paintBevel; paint && in.bevel)
        paint(canvas, bevel, in.silhouette, in.bodyOffset, *in.bevel, in.effects);
}

void paintInteriorEffect(Canvas& canvas, const LayerEffect& effect, const PassInputs& in) {
    if (const auto* overlay = effect.get<ColorOverlayEffect>())
        paintFill(canvas, *overlay, in.silhouette, in.bodyOffset);
    else if (const auto* bevel = effect.get<BevelEmbossEffect>())
        paintBevel(canvas, *bevel, in);
    else if (effect.category() == EffectCategory::inner)
        paintInner(canvas, effect, in.silhouette, in.bodyOffset);
    else if (const auto* stroke = effect.get<StrokeEffect>())
        paintStroke(canvas, *stroke, in);
}

void paintBodyAndOverlays(Canvas& canvas, const PassInputs& in) {
    const EditorLayer& layer = in.request.layer;
    const double alpha = bodyAlphaFor(layer);
    const bool dimmed = alpha < 1;
    Paint dim = Paint::withOpacity(alpha);
    dim.color |= 0x00FFFFFFu;
    const auto& material = layer.common().material;
    const auto& paintMaterial = EffectSeams::current().paintMaterial;
    if (material && paintMaterial) {
        if (dimmed) canvas.saveLayer(QRectF(in.bodyOffset, in.body.size()), dim);
        paintMaterial(canvas, *material, in.body, in.bodyOffset, in.request.backdrop, in.rasterScale,
                      dynamic_cast<const TextLayer*>(&layer) != nullptr);
        if (dimmed) canvas.restore();
    } else {
        canvas.drawImage(in.body, in.bodyOffset, dimmed ? dim : Paint{});
    }
    for (const LayerEffect& e : in.effects)
        if (const auto* overlay = e.get<ColorOverlayEffect>())
            paintFill(canvas, *overlay, in.silhouette, in.bodyOffset);
    for (const LayerEffect& e : in.effects)
        if (e.category() == EffectCategory::inner && !e.get<BevelEmbossEffect>())
            paintInner(canvas, e, in.silhouette, in.bodyOffset);
    for (const LayerEffect& e : in.effects)
        if (const auto* stroke = e.get<StrokeEffect>()) paintStroke(canvas, *stroke, in);
    for (const LayerEffect& e : in.effects)
        if (const auto* bevel = e.get<BevelEmbossEffect>()) paintBevel(canvas, *bevel, in);
}

QImage paintPass(const CompositePass& pass, const PassInputs& in, const QRectF& padded, QSize size) {
    QImage image = blankRaster(size.width(), size.height());
    if (image.isNull()) return image;
    Canvas canvas(image);
    canvas.translate(-padded.left(), -padded.top());
    const bool srcOver = pass.passBlend == BlendMode::srcOver;
    for (const LayerEffect& effect : pass.outerEffects) {
        const QImage& source = effect.get<ReflectionEffect>() ? in.body : in.silhouette;
        paintOuter(canvas, effect,
                   OuterPaintInput{source, in.bodyOffset, srcOver, in.tracedEdge, in.strokeReach, in.bodyRect});
    }
    for (const LayerEffect& effect : pass.interiorEffects) paintInteriorEffect(canvas, effect, in);
    if (pass.paintsBody) paintBodyAndOverlays(canvas, in);
    return image;
}

std::optional<QPainterPath> tracedEdgeFor(const std::vector<LayerEffect>& effects,
                                          const std::optional<StrokeContourContext>& stroke) {
    const auto& lookup = EffectSeams::current().tracedEdge;
    if (!stroke || !lookup) return std::nullopt;
    for (const LayerEffect& effect : effects)
        if (const auto* s = effect.get<StrokeEffect>(); s && s->offset != 0) return lookup(*stroke);
    return std::nullopt;
}

bool drawCached(Canvas& canvas, const EffectRenderRequest& request, const std::string& key,
                const std::vector<CompositePass>& plan, double scale) {
    LayerEffectCache& cache = LayerEffectCache::instance();
    std::vector<const LayerEffectCache::Entry*> found;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const LayerEffectCache::Entry* entry = cache.touch(LayerEffectCache::passKey(request.layer.id(), key, int(i)));
        if (!entry) return false;
        found.push_back(entry);
    }
    const QPointF origin = request.layer.bounds().topLeft();
    for (std::size_t i = 0; i < plan.size(); ++i)
        blitPass(canvas, found[i]->image, origin + found[i]->offset, plan[i].passBlend, scale, request.blitOpacity);
    return true;
}

// The bytes a level holds while it rasterises: the body, the silhouette and every pass image.
std::int64_t passBytes(const QRectF& bodyArea, const std::vector<LayerEffect>& enabled, double scale,
                       std::size_t passes) {
    std::vector<LayerEffect> effects;
    for (const LayerEffect& effect : enabled) effects.push_back(scale == 1 ? effect : effect.scaledBy(scale));
    const QRectF padded = paddedPassRect(bodyArea, effects, scale);
    return std::int64_t(std::ceil(padded.width())) * std::int64_t(std::ceil(padded.height())) * 4 *
           std::int64_t(passes + 2);
}

// The raster scale whose images fit what the levels around this one have left: the chosen one,
// halved at most three times; 0 when none fits.
double nestedRasterScale(double scale, const QRectF& bodyArea, const std::vector<LayerEffect>& enabled,
                         std::size_t passes) {
    for (int halvings = 0; halvings <= 3; ++halvings, scale /= 2)
        if (passBytes(bodyArea, enabled, scale, passes) <= NestedEffectBudget::available()) return scale;
    return 0;
}

void drawPlain(Canvas& canvas, const EffectRenderRequest& request) {
    if (request.blitOpacity >= 1 || std::isnan(request.blitOpacity)) {
        paintBody(canvas, request, request.body);
        return;
    }
    canvas.saveLayer(std::nullopt, Paint::withOpacity(std::max(0.0, request.blitOpacity)));
    paintBody(canvas, request, request.body);
    canvas.restore();
}

}  // namespace

void blitPass(Canvas& canvas, const QImage& image, QPointF offset, BlendMode mode, double rasterScale, double opacity) {
    Paint paint = blendPaint(mode);
    if (opacity < 1) paint.color = (std::uint32_t(std::lround(std::clamp(opacity, 0.0, 1.0) * 255)) << 24) | 0xFFFFFFu;
    if (rasterScale == 1) {
        canvas.drawImage(image, offset, paint);
        return;
    }
    paint.filterQuality = FilterQuality::medium;
    canvas.drawImageRect(image, QRectF(image.rect()),
                         QRectF(offset, QSizeF(image.width() / rasterScale, image.height() / rasterScale)), paint);
}

PassImages renderToImages(const EffectRenderRequest& request, const std::vector<LayerEffect>& enabled,
                          double rasterScale, const std::optional<BevelContext>& bevel,
                          const std::optional<StrokeContourContext>& stroke) {
    std::vector<LayerEffect> effects;
    for (const LayerEffect& effect : enabled)
        effects.push_back(rasterScale == 1 ? effect : effect.scaledBy(rasterScale));
    const std::vector<CompositePass> plan = planPasses(effects, isHollow(request.layer));
    const QRectF bodyArea = effectBodyRect(request.layer, request.context);
    const QRectF paintRect = scaled(bodyArea, rasterScale);
    const QRectF padded = paddedPassRect(bodyArea, effects, rasterScale);
    const QSize size(int(std::ceil(padded.width())), int(std::ceil(padded.height())));
    if (size.width() <= 0 || size.height() <= 0) return {};
    if (std::int64_t(size.width()) * size.height() > kMaxPassPixels) {
        logWarning("LayerEffectRenderer", "pass image too large for " + request.layer.id());
        return {};
    }
    const QRectF bodyRect = scaled(request.layer.bounds(), rasterScale);
    const QImage body =
        submerged(rasterizeBody(request, request.body, bodyArea, rasterScale), paintRect.topLeft(), effects, bodyRect);
    if (body.isNull()) return {};
    const QImage silhouette = request.silhouette
                                  ? submerged(rasterizeBody(request, request.silhouette, bodyArea, rasterScale),
                                              paintRect.topLeft(), effects, bodyRect)
                                  : body;
    if (silhouette.isNull()) return {};
    const std::optional<QPainterPath> traced = tracedEdgeFor(effects, stroke);
    const PassInputs inputs{.request = request,
                            .effects = effects,
                            .body = body,
                            .silhouette = silhouette,
                            .bodyOffset = paintRect.topLeft(),
                            .bodyRect = bodyRect,
                            .rasterScale = rasterScale,
                            .bevel = bevel,
                            .stroke = stroke,
                            .tracedEdge = traced ? &*traced : nullptr,
                            .strokeReach = outwardStrokeReach(effects)};
    PassImages out;
    for (const CompositePass& pass : plan) out.images.push_back(paintPass(pass, inputs, padded, size));
    out.offset = padded.topLeft() / rasterScale - request.layer.bounds().topLeft();
    return out;
}

void renderWithEffects(Canvas& canvas, const EffectRenderRequest& request) {
    const EditorLayer& layer = request.layer;
    std::vector<LayerEffect> storage;
    const std::vector<LayerEffect>& resolved =
        resolveGlobalLightAll(layer.effects(), request.globalLight.value_or(GlobalLightScope::current()), storage);
    std::vector<LayerEffect> enabled;
    for (const LayerEffect& effect : resolved)
        if (effect.isEnabled()) enabled.push_back(effect);
    if (enabled.empty() && !layer.common().material) {
        drawPlain(canvas, request);
        return;
    }
    const QRectF bodyArea = effectBodyRect(layer, request.context);
    const std::vector<CompositePass> plan = planPasses(enabled, isHollow(layer));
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
    if (!request.bypassCache && drawCached(canvas, request, key, plan, scale)) return;
    const NestedEffectBudget::Hold hold(passBytes(bodyArea, enabled, scale, plan.size()));
    PassImages passes = renderToImages(request, enabled, scale, bevel, stroke);
    if (passes.images.size() != plan.size()) return;
    const QPointF origin = layer.bounds().topLeft() + passes.offset;
    for (std::size_t i = 0; i < plan.size(); ++i)
        if (!passes.images[i].isNull())
            blitPass(canvas, passes.images[i], origin, plan[i].passBlend, scale, request.blitOpacity);
    if (request.bypassCache) return;
    for (std::size_t i = 0; i < plan.size(); ++i)
        cache.put(LayerEffectCache::passKey(layer.id(), key, int(i)), std::move(passes.images[i]), passes.offset);
}

}  // namespace vd
