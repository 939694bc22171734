#include "engine/effects/effect_raster_scale.h"

#include "layers/base/editor_layer.h"
#include "layers/base/layer_render_context.h"
#include "layers/overlay/spotlight_layer.h"
#include "engine/effects/effect_reach.h"

#include <algorithm>
#include <cmath>

namespace vd {

double cappedRasterScale(double quantizedScale, double paddedArea) {
    const double scale = std::isfinite(quantizedScale) && quantizedScale > 1 ? quantizedScale : 1.0;
    if (!(paddedArea > 0) || paddedArea * scale * scale <= double(kMaxPassPixels)) return scale;
    const double fit = std::sqrt(double(kMaxPassPixels) / paddedArea);
    if (fit > 1) return std::max(1.0, std::floor(fit / 0.25) * 0.25);
    // No usable scale: the renderer skips a layer with a raster side of 0.
    if (!(fit >= 1e-6)) return 0;
    // Below 1 in halving steps, so that the few scales in use keep their cache keys stable.
    double below = 0.5;
    while (below > fit) below /= 2;
    return below;
}

QRectF effectBodyRect(const EditorLayer& layer, const LayerRenderContext& context) {
    const auto* spotlight = dynamic_cast<const SpotlightLayer*>(&layer);
    if (!spotlight || !(context.documentWidth > 0) || !(context.documentHeight > 0)) return layer.rasterBounds();
    return spotlight->paintRectIn(context.documentWidth, context.documentHeight);
}

QRectF paddedPassRect(const QRectF& r, const std::vector<LayerEffect>& scaledEffects, double scale) {
    const QRectF paint(QPointF(r.left() * scale, r.top() * scale), QPointF(r.right() * scale, r.bottom() * scale));
    const double reach = effectReach(scaledEffects, paint.height(), paint.width());
    return paint.adjusted(-reach, -reach, reach, reach);
}

double effectRasterScale(double quantizedScale, const EditorLayer& layer, const std::vector<LayerEffect>& effects,
                         const QRectF& paint) {
    const auto& material = layer.common().material;
    const double reach = effectReach(effects, paint.height(), paint.width());
    const double area = (paint.width() + 2 * reach) * (paint.height() + 2 * reach);
    double scale = cappedRasterScale(material && material->get<GlassMaterial>() ? 1 : quantizedScale, area);
    // Scaled lengths do not all grow with the scale (an extrude keeps its 2-pixel margin), and
    // sides round up: halve until the whole pass image fits.
    while (scale > 0) {
        std::vector<LayerEffect> scaled;
        for (const LayerEffect& effect : effects) scaled.push_back(scale == 1 ? effect : effect.scaledBy(scale));
        const QRectF padded = paddedPassRect(paint, scaled, scale);
        if (std::ceil(padded.width()) * std::ceil(padded.height()) <= double(kMaxPassPixels)) return scale;
        scale = scale > 1e-6 ? scale / 2 : 0;
    }
    return scale;
}

}  // namespace vd
