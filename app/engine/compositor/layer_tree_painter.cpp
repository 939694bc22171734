/*
 * Paints one layer by wrapping painters in painters. paintLayerTree saves the canvas, applies the
 * layer's transform and picks the group, magnifier or ordinary path; a frame's children come back
 * to it directly, while other children go to the spatial scene or sibling painters. The body is
 * masked first, then deformed on the ordinary path, then given its effects, then covered by a mask
 * that hides effects. An isolation layer goes around all this when opacity or blend mode needs
 * one. Many steps go through CompositorSeams and fall back to plainer painting while a seam is
 * empty.
 */
#include "engine/compositor/layer_tree_painter.h"

#include "engine/compositor/compositor_seams.h"
#include "engine/compositor/layer_geometry.h"
#include "engine/compositor/sibling_compositor.h"
#include "engine/compositor/spatial_scene_painter.h"
#include "framework/canvas/canvas.h"
#include "layers/adjustment_layer/adjustment_layer.h"
#include "layers/base/layer_render_context.h"
#include "layers/base/layer_seams.h"
#include "layers/group/group_layer.h"
#include "layers/image/animated_image_layer.h"
#include "layers/mask/mask_projection.h"
#include "layers/overlay/magnifier_layer.h"
#include "layers/overlay/spotlight_layer.h"
#include "layers/smart_object/smart_object_layer.h"
#include "layers/text/text_layer.h"
#include "engine/spatial/spatial_projection.h"

#include <cmath>

namespace vd {
namespace {

// White at the alpha, in the blend mode: what an isolation layer composites with.
Paint isolationPaint(double alpha, BlendMode mode) {
    Paint paint = Paint::withOpacity(alpha);
    // The OR fills only the three colour bytes, so the alpha in the top byte stays as it was.
    paint.color |= 0x00FFFFFFu;
    paint.blendMode = mode;
    return paint;
}

QRectF grownByReach(const EditorLayer& layer, const QRectF& rect) {
    // With a reach of 12, a rectangle at 0, 0 of 100 by 50 becomes one at -12, -12 of 124 by 74.
    // The result bounds offscreen layers, so a reach left out would cut the effects off at the
    // body's edge.
    const double reach = effectOutwardReach(layer.effects(), rect.height(), rect.width());
    return reach > 0 ? rect.adjusted(-reach, -reach, reach, reach) : rect;
}

bool skipped(const EditorLayer& layer, const LayerTreePaintOptions& options) {
    // An adjustment layer paints nothing through this path; its presence in a group still counts
    // in groupNeedsAdjustmentIsolation.
    if (dynamic_cast<const AdjustmentLayer*>(&layer) || !layer.isVisible() || isEmptyArea(layer.bounds())) return true;
    if (!options.editingLayerId || *options.editingLayerId != layer.id()) return false;
    // Text on a path stays painted while its text is edited.
    const auto* text = dynamic_cast<const TextLayer*>(&layer);
    return !(text && text->fields().textPath);
}

// A smart object's mockup displacement deforms its body like the others.
bool hasDeformation(const EditorLayer& layer) {
    const auto* smart = dynamic_cast<const SmartObjectLayer*>(&layer);
    // Asks only whether a deformation is set, not whether it changes anything: an identity quad
    // counts here and is passed over later, in sourceDeformed.
    return layer.distortQuad() || layer.perspectiveWarp() || layer.warp() || layer.puppet() || layer.surfaceMesh() ||
           (smart && smart->displacement());
}

void withMaskHidingEffects(Canvas& canvas, const EditorLayer& layer, const QRectF& paintRect,
                           const CanvasPainter& composite, bool effects) {
    const CompositorSeams& seams = CompositorSeams::current();
    if (seams.paintWithMaskHidingEffects)
        seams.paintWithMaskHidingEffects(canvas, layer, paintRect, composite, effects);
    else
        composite(canvas);
}

// The effect renderer, or until it is installed the body alone at the blit opacity.
void renderWithEffects(Canvas& canvas, const EffectPaintRequest& request) {
    const CompositorSeams& seams = CompositorSeams::current();
    if (seams.renderWithEffects) {
        seams.renderWithEffects(canvas, request);
        return;
    }
    // At full opacity the body can go straight to the canvas. Below that it needs an offscreen
    // layer, so that its overlapping parts fade as one picture instead of showing through each
    // other.
    if (request.blitOpacity >= 1) {
        request.body(canvas);
        return;
    }
    canvas.saveLayer(std::nullopt, Paint::withOpacity(request.blitOpacity));
    request.body(canvas);
    canvas.restore();
}

CanvasPainter maskedBody(const EditorLayer& layer, QSizeF size, CanvasPainter body, std::optional<QRectF> bounds) {
    // Without an active mask or an installed seam the body comes back unwrapped. The wrapper below
    // owns the body but holds the layer by reference, so it must not outlive the layer.
    if (!activeMaskOf(layer) || !CompositorSeams::current().paintMaskedBody) return body;
    return [&layer, size, body = std::move(body), bounds](Canvas& canvas) {
        CompositorSeams::current().paintMaskedBody(canvas, layer, size, body, bounds);
    };
}

void paintFrameShapeAlpha(Canvas& canvas, const EditorLayer& shape, QSizeF size, const LayerRenderContext& context,
                          const LayerTreePaintOptions& options) {
    // The shape does not pass through paintLayerTree here, so its skip tests and its transform are
    // repeated. If the shape is skipped, no alpha is laid down and the content that paintFrameBody
    // blends with srcIn disappears too.
    if (!shape.isVisible() || isEmptyArea(shape.bounds())) return;
    if (options.editingLayerId && *options.editingLayerId == shape.id()) return;
    canvas.save();
    canvas.concat(toQTransform(shape.common().transform));
    if (const CompositorSeams& seams = CompositorSeams::current(); seams.paintFrameMaskAlpha)
        seams.paintFrameMaskAlpha(canvas, shape, size);
    else
        shape.render(canvas, context);
    canvas.restore();
}

void paintFrameBorder(Canvas& canvas, const GroupLayer& frame, const EditorLayer& shape) {
    if (!frame.fields().frameBorder || !shape.isVisible() || isEmptyArea(shape.bounds())) return;
    // The shape's transform is not on the canvas at this point: the seam is called in the frame's
    // coordinates and gets both layers.
    if (const CompositorSeams& seams = CompositorSeams::current(); seams.paintFrameBorder)
        seams.paintFrameBorder(canvas, frame, shape);
}

void paintFrameBody(Canvas& canvas, const GroupLayer& frame, QSizeF size, const LayerRenderContext& context,
                    const LayerTreePaintOptions& options) {
    const std::vector<LayerPtr>& children = frame.children();
    if (children.empty()) return;
    // Children keep the editing id but get no backdrop, as what lies below the frame is not what
    // lies below them inside it.
    const LayerTreePaintOptions inner{options.editingLayerId, nullptr};
    // A lone child is the shape itself, so it is painted as an ordinary layer with the border on
    // top.
    if (children.size() == 1) {
        paintLayerTree(canvas, *children[0], size, context, inner);
        paintFrameBorder(canvas, frame, *children[0]);
        return;
    }
    // The content shows through the shape's alpha; a third child onwards is not part of a frame.
    const QRectF bounds = frame.bounds();
    canvas.saveLayer(bounds, Paint{});
    paintFrameShapeAlpha(canvas, *children[0], size, context, inner);
    Paint sourceIn;
    sourceIn.blendMode = BlendMode::srcIn;
    // The outer layer holds the shape's alpha and this one collects the content. The first restore
    // blends the content in by srcIn, which multiplies it by that alpha: opaque content over a
    // shape alpha of 0.5 ends at 0.5. The border comes after both restores so that the shape does
    // not clip it.
    canvas.saveLayer(bounds, sourceIn);
    paintLayerTree(canvas, *children[1], size, context, inner);
    canvas.restore();
    canvas.restore();
    paintFrameBorder(canvas, frame, *children[0]);
}

void paintChildren(Canvas& canvas, const GroupLayer& group, QSizeF size, const LayerRenderContext& context,
                   const LayerTreePaintOptions& options) {
    // A spatial scene takes over the whole group: neither the laurel nor the sibling painter runs
    // for it.
    if (group.fields().spatialScene) {
        paintSpatialScene(canvas, group, size, context, options.editingLayerId);
        return;
    }
    // Painted before the children, so it lies beneath them.
    if (const CompositorSeams& seams = CompositorSeams::current(); group.fields().laurel && seams.paintLaurel)
        seams.paintLaurel(canvas, group);
    SiblingPaintOptions inner;
    inner.editingLayerId = options.editingLayerId;
    // Inside a group nothing blends against the pixels beneath.
    inner.enableBackdrop = false;
    paintLayerSiblings(canvas, group.children(), size, context, inner);
}

void paintGroup(Canvas& canvas, const GroupLayer& group, QSizeF size, const LayerRenderContext& context,
                const LayerTreePaintOptions& options) {
    const bool spatial = group.fields().spatialScene.has_value();
    // For a spatial scene the projected box stands in for both the group's bounds and its raster
    // bounds, since that is where its content lands.
    const QRectF bodyBounds = spatial ? projectedSpatialSceneBounds(group) : group.bounds();
    const QRectF paintRect = grownByReach(group, spatial ? bodyBounds : group.rasterBounds());
    double alpha = compositeAlphaOf(group);
    // A NaN alpha fails the test for isolation below, but a blend mode could still isolate the
    // group and carry the NaN into the paint; it counts as opaque instead.
    if (std::isnan(alpha)) alpha = 1;
    const BlendMode mode = group.common().blendMode;
    // An adjustment child is enough on its own: at alpha 1 and srcOver the group still gets its
    // own layer, which keeps the pixels beneath the group out of it.
    const bool isolated = alpha < 1 || mode != BlendMode::srcOver || groupNeedsAdjustmentIsolation(group);
    if (isolated) canvas.saveLayer(paintRect, isolationPaint(alpha, mode));

    const bool frame = group.fields().isFrame;
    // This painter and those below capture locals and parameters by reference, so they must run
    // before this function returns.
    CanvasPainter body = [&](Canvas& c) {
        if (frame)
            paintFrameBody(c, group, size, context, options);
        else
            paintChildren(c, group, size, context, options);
    };
    CanvasPainter composite = maskedBody(group, size, body, bodyBounds);
    const bool effects = hasEffectsOrMaterial(group);
    std::optional<CanvasPainter> silhouette;
    // A frame hands the effect renderer a separate silhouette of its shape and border, without the
    // content. The shape is painted with empty options, so it still counts while it is being
    // edited.
    if (frame)
        silhouette = maskedBody(group, size,
                                [&](Canvas& c) {
                                    if (group.children().empty()) return;
                                    paintFrameShapeAlpha(c, *group.children()[0], size, context, {});
                                    paintFrameBorder(c, group, *group.children()[0]);
                                },
                                bodyBounds);
    CanvasPainter drawn = composite;
    if (effects)
        drawn = [&](Canvas& c) {
            // The blit opacity is 1 because the isolation layer already carries the group's alpha;
            // passing 0.5 here as well would leave 0.25.
            renderWithEffects(c, EffectPaintRequest{group, size, context, 1, composite,
                                                    silhouette ? &*silhouette : nullptr, options.backdrop});
        };
    withMaskHidingEffects(canvas, group, paintRect, drawn, effects);
    if (isolated) canvas.restore();
}

void paintMagnifier(Canvas& canvas, const EditorLayer& layer, const LayerTreePaintOptions& options) {
    const double alpha = compositeAlphaOf(layer);
    const BlendMode mode = layer.common().blendMode;
    const bool isolated = alpha < 1 || mode != BlendMode::srcOver;
    if (isolated) canvas.saveLayer(layer.bounds(), isolationPaint(alpha, mode));
    // A magnifier has no body of its own on this path: without the seam nothing is painted, and
    // masks, deformations and effects are not applied to it.
    if (const CompositorSeams& seams = CompositorSeams::current(); seams.paintMagnifier)
        seams.paintMagnifier(canvas, layer, options.backdrop);
    if (isolated) canvas.restore();
}

// A playing animation asks for the repaint that shows its next frame.
void scheduleNextFrame(const EditorLayer& layer, const LayerRenderContext& context) {
    const auto* animated = dynamic_cast<const AnimatedImageLayer*>(&layer);
    // Without a playback time there is no moment to count from, and an export pass asks for no
    // repaint.
    if (!animated || !animated->playing() || !context.playbackMs || context.exportFrames) return;
    if (const CompositorSeams& seams = CompositorSeams::current(); seams.scheduleRepaintIn)
        seams.scheduleRepaintIn(animated->msUntilNextFrame(*context.playbackMs));
}

void paintOther(Canvas& canvas, const EditorLayer& layer, QSizeF size, const LayerRenderContext& context,
                const LayerTreePaintOptions& options) {
    CanvasPainter body = [&layer, &context](Canvas& c) { layer.render(c, context); };
    // The mask goes on before the deformation, so it bends together with the body. No bounds are
    // given, which makes the mask painter use the layer's own.
    body = maskedBody(layer, size, std::move(body), std::nullopt);
    if (hasDeformation(layer) && CompositorSeams::current().paintDeformedBody)
        body = [&layer, inner = std::move(body)](Canvas& c) {
            CompositorSeams::current().paintDeformedBody(c, layer, inner);
        };
    // A spotlight keeps its bounds as raster bounds yet darkens the whole document: an offscreen
    // layer cut to its bounds would keep only the hole.
    const auto* spotlight = dynamic_cast<const SpotlightLayer*>(&layer);
    const QRectF paintRect = grownByReach(
        layer, spotlight ? spotlight->paintRectIn(size.width(), size.height()) : layer.rasterBounds());
    const LayerCommon& common = layer.common();
    const double alpha = compositeAlphaOf(layer);
    const bool effects = hasEffectsOrMaterial(layer);
    // The opacity must be applied once. With effects, srcOver, no fill opacity and no material, an
    // alpha of 0.4 travels as the blit opacity and no offscreen layer follows. In the other cases
    // the request carries 1.0 and the saveLayer at the end applies the 0.4.
    const bool effectsCarryOpacity = effects && alpha < 1 && common.blendMode == BlendMode::srcOver &&
                                     common.fillOpacity <= 0 && !common.material;
    CanvasPainter drawn = body;
    if (effects)
        drawn = [&](Canvas& c) {
            renderWithEffects(c, EffectPaintRequest{layer, size, context, effectsCarryOpacity ? alpha : 1.0, body,
                                                    nullptr, options.backdrop});
        };
    scheduleNextFrame(layer, context);
    // A NaN alpha counts as opaque, which spares the offscreen layer when the blend mode is
    // srcOver.
    const bool plain = (alpha >= 1 || std::isnan(alpha)) && common.blendMode == BlendMode::srcOver;
    if (effectsCarryOpacity || plain) {
        withMaskHidingEffects(canvas, layer, paintRect, drawn, effects);
        return;
    }
    canvas.saveLayer(paintRect, isolationPaint(alpha, common.blendMode));
    withMaskHidingEffects(canvas, layer, paintRect, drawn, effects);
    canvas.restore();
}

}  // namespace

bool hasEffectsOrMaterial(const EditorLayer& layer) {
    return layer.hasActiveEffects() || layer.common().material.has_value();
}

double compositeAlphaOf(const EditorLayer& layer) {
    if (const CompositorSeams& seams = CompositorSeams::current(); seams.compositeAlphaFor)
        return seams.compositeAlphaFor(layer);
    const LayerCommon& common = layer.common();
    // Without effects both opacities fade the body, so 0.5 and 0.5 give 0.25. With effects or a
    // material the fill opacity is left out, since here it would fade the effects along with the
    // body.
    return hasEffectsOrMaterial(layer) ? common.opacity : common.opacity * common.fillOpacity;
}

bool groupNeedsAdjustmentIsolation(const GroupLayer& group) {
    for (const LayerPtr& child : group.children()) {
        const auto* adjustment = dynamic_cast<const AdjustmentLayer*>(child.get());
        // The negated comparison lets a NaN opacity count as above 0. Adjustments deeper down are
        // not looked for; a nested group answers for its own children when it is painted.
        if (adjustment && adjustment->isVisible() && !adjustment->common().clipToBelow &&
            !adjustment->adjustments().isIdentity() && !(adjustment->common().opacity <= 0))
            return true;
    }
    return false;
}

void paintLayerTree(Canvas& canvas, const EditorLayer& layer, QSizeF size, const LayerRenderContext& context,
                    const LayerTreePaintOptions& options) {
    if (skipped(layer, options)) return;
    const int saved = canvas.save();
    try {
        // Applied before the path is chosen, so bounds and paint rectangles further down are in
        // the layer's own coordinates.
        canvas.concat(toQTransform(layer.common().transform));
        if (const auto* group = dynamic_cast<const GroupLayer*>(&layer))
            paintGroup(canvas, *group, size, context, options);
        else if (dynamic_cast<const MagnifierLayer*>(&layer))
            paintMagnifier(canvas, layer, options);
        else
            paintOther(canvas, layer, size, context, options);
    } catch (...) {
        // A painter that throws skips its own restores, such as the one for paintGroup's isolation
        // layer; going back to the saved count closes them all before the error travels on.
        canvas.restoreToCount(saved);
        throw;
    }
    canvas.restoreToCount(saved);
}

}  // namespace vd
