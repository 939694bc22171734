/*
 * Masks and deforms a layer's body by wrapping it in painters and offscreen layers. The mask is
 * laid on the body alone in paintMaskedBody, or over the finished composite in
 * paintWithMaskHidingEffects; both ask maskHidesEffects, so the two steps share the work without
 * masking twice. Deformations nest: one source deformation at the core, a puppet or an envelope
 * warp around it, and displacement outermost.
 */
#include "engine/compositor/masked_body_painter.h"

#include "engine/compositor/canvas_render_context.h"
#include "engine/compositor/deformation_renderers.h"
#include "engine/compositor/layer_geometry.h"
#include "engine/compositor/layer_tree_painter.h"
#include "engine/mask/layer_mask_cache.h"
#include "engine/mask/mask_drawn_scale.h"
#include "framework/canvas/canvas.h"
#include "layers/distort/distort_quad.h"
#include "layers/distort/homography.h"
#include "layers/mask/mask_projection.h"
#include "layers/perspective_warp/perspective_warp_spec.h"

namespace vd {
namespace {

LayerMaskCache*& chosenCache() {
    // Held without ownership: a cache set here must outlive its use, and null selects the
    // process-wide one.
    static LayerMaskCache* cache = nullptr;
    return cache;
}

void clipToMaskAlpha(Canvas& canvas, const QImage& alpha, const QRectF& dest, const QRectF& bounds, bool repeatEdges) {
    Paint keep;
    // The mask gets its own layer, and the restore multiplies what is already on the canvas by the
    // mask's alpha: 0.8 under a mask of 0.5 becomes 0.4. Without repeated edges, whatever lies in
    // the bounds but outside dest meets alpha 0 and vanishes.
    keep.blendMode = BlendMode::dstIn;
    canvas.saveLayer(bounds, keep);
    Paint draw;
    draw.filterQuality = FilterQuality::medium;
    if (repeatEdges) {
        // Beyond the mask's rectangle its edge pixels repeat outwards.
        const QTransform placed(dest.width() / alpha.width(), 0, 0, dest.height() / alpha.height(), dest.left(),
                                dest.top());
        // Opaque, so the shader's alpha is used undiminished.
        draw.color = 0xFFFFFFFFu;
        draw.shader = Shader::image(alpha, TileMode::clamp, TileMode::clamp, placed, FilterQuality::medium);
        canvas.drawRect(bounds, draw);
    } else {
        canvas.drawImageRect(alpha, QRectF(alpha.rect()), dest, draw);
    }
    canvas.restore();
}

bool maskHidesEffects(const EditorLayer& layer, bool hasEffects) {
    return hasEffects && layer.common().blending.maskHidesEffects;
}

}  // namespace

LayerMaskCache& compositorMaskCache() {
    LayerMaskCache* chosen = chosenCache();
    return chosen ? *chosen : LayerMaskCache::instance();
}

void setCompositorMaskCache(LayerMaskCache* cache) {
    chosenCache() = cache;
}

const QImage* readyMaskAlpha(const EditorLayer& layer, const Canvas& canvas) {
    const std::optional<ActiveMask> active = activeMaskOf(layer);
    if (!active) return nullptr;
    // The size asked for follows the canvas's current transform, so call this with the layer's
    // transform already applied.
    const double stretch = CanvasRenderContext::deviceScaleOf(canvas.transform());
    const MaskImagePtr image =
        compositorMaskCache().getEffectiveAlpha(layer.id(), *active->mask, maskDrawnScale(layer, *active, stretch));
    // The cache owns the image and keeps it for the rest of this frame.
    return image && !image->isNull() ? image.get() : nullptr;
}

void paintBodyThroughMask(Canvas& canvas, const EditorLayer& layer, const CanvasPainter& body,
                          std::optional<QRectF> bodyBounds) {
    const std::optional<ActiveMask> active = activeMaskOf(layer);
    const QImage* alpha = active ? readyMaskAlpha(layer, canvas) : nullptr;
    if (!alpha) {
        body(canvas);
        return;
    }
    // A caller whose body does not fill the layer's bounds passes its own, as paintGroup does for
    // a projected spatial scene.
    const QRectF bounds = bodyBounds.value_or(layer.bounds());
    canvas.saveLayer(bounds, Paint{});
    body(canvas);
    clipToMaskAlpha(canvas, *alpha, maskDestRectOf(layer, *active->mask, active->anchor), bounds, false);
    canvas.restore();
}

void paintMaskedBody(Canvas& canvas, const EditorLayer& layer, QSizeF, const CanvasPainter& body,
                     std::optional<QRectF> bodyBounds) {
    // A mask that hides the effects is laid once over the whole composite: masking the body here
    // as well would square its soft edges.
    if (maskHidesEffects(layer, hasEffectsOrMaterial(layer)) && readyMaskAlpha(layer, canvas)) {
        body(canvas);
        return;
    }
    paintBodyThroughMask(canvas, layer, body, bodyBounds);
}

void paintWithMaskHidingEffects(Canvas& canvas, const EditorLayer& layer, const QRectF& paintRect,
                                const CanvasPainter& composite, bool hasEffects) {
    const std::optional<ActiveMask> active = maskHidesEffects(layer, hasEffects) ? activeMaskOf(layer) : std::nullopt;
    const QImage* alpha = active ? readyMaskAlpha(layer, canvas) : nullptr;
    if (!alpha) {
        composite(canvas);
        return;
    }
    canvas.saveLayer(paintRect, Paint{});
    composite(canvas);
    // The paint rectangle can reach past the mask's rectangle to hold the effects. Repeating the
    // edge pixels keeps an outer shadow visible where the mask's edge is opaque, instead of
    // cutting it off there.
    clipToMaskAlpha(canvas, *alpha, maskDestRectOf(layer, *active->mask, active->anchor), paintRect, true);
    canvas.restore();
}

namespace {

// At most one source deformation: a surface mesh, else a perspective warp, else a distort quad.
CanvasPainter sourceDeformed(const EditorLayer& layer, const CanvasPainter& body) {
    const DeformationRenderers& renderers = DeformationRenderers::current();
    if (layer.surfaceMesh()) {
        // The first deformation found decides, even without a renderer: the body then stays
        // undeformed and no other kind is tried. The painters returned here hold the caller's body
        // by reference and must not outlive it.
        if (!renderers.surfaceMesh) return body;
        return [&layer, &body, &renderers](Canvas& c) { renderers.surfaceMesh(c, layer, body); };
    }
    // A warp without planes does not count, so the distort quad still gets its turn.
    if (const PerspectiveWarpSpec* warp = layer.perspectiveWarp(); warp && !warp->planes.empty()) {
        if (!renderers.perspectiveWarp) return body;
        return [&layer, &body, &renderers](Canvas& c) { renderers.perspectiveWarp(c, layer, body); };
    }
    const DistortQuad* quad = layer.distortQuad();
    if (!quad || quad->isIdentity()) return body;
    // A convex quad needs only one projective matrix, which maps the layer's bounds onto the
    // quad's corners.
    if (quad->isConvex())
        return [&layer, &body, quad](Canvas& c) {
            c.save();
            c.concat(toQTransform(homographyRectToQuad(layer.bounds(), *quad)));
            body(c);
            c.restore();
        };
    if (!renderers.distortMesh) return body;
    return [&layer, &body, &renderers](Canvas& c) { renderers.distortMesh(c, layer, body); };
}

void paintDeformations(Canvas& canvas, const EditorLayer& layer, const CanvasPainter& body) {
    const DeformationRenderers& renderers = DeformationRenderers::current();
    const CanvasPainter source = sourceDeformed(layer, body);
    // A puppet wins over an envelope warp.
    if (renderers.puppet && renderers.puppet(canvas, layer, source)) return;
    if (renderers.warp && layer.warp())
        renderers.warp(canvas, layer, source);
    else
        source(canvas);
}

}  // namespace

void paintDeformedBody(Canvas& canvas, const EditorLayer& layer, const CanvasPainter& body) {
    const DeformationRenderers& renderers = DeformationRenderers::current();
    if (!renderers.displacement) {
        paintDeformations(canvas, layer, body);
        return;
    }
    // The whole chain of deformations is handed over as the body, so displacement acts on the
    // already deformed picture.
    const CanvasPainter deformed = [&layer, &body](Canvas& c) { paintDeformations(c, layer, body); };
    renderers.displacement(canvas, layer, deformed);
}

}  // namespace vd
