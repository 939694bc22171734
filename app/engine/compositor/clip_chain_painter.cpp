/*
 * Paints a base and the layers clipped to it by one of two routes. Without adjustments the chain
 * goes straight onto the canvas: the base, then the clipped layers composited source-in over its
 * silhouette. An adjustment must read the pixels of the chain so far, so with one present the
 * steps are recorded as pictures, and a single deferred call rasters them in order, each later
 * step reading the image left by the one before. The silhouette gates the clipped layers on both
 * routes.
 */
#include "engine/compositor/clip_chain_painter.h"

#include "engine/compositor/adjustment_layer_painter.h"
#include "engine/compositor/backdrop_snapshot.h"
#include "engine/compositor/layer_geometry.h"
#include "engine/compositor/layer_tree_painter.h"
#include "engine/compositor/masked_body_painter.h"
#include "engine/compositor/offscreen_recording.h"
#include "engine/compositor/sibling_compositor.h"
#include "engine/compositor/spatial_scene_painter.h"
#include "framework/canvas/canvas.h"
#include "layers/adjustment_layer/adjustment_layer.h"
#include "layers/base/layer_render_context.h"
#include "layers/group/group_layer.h"
#include "layers/mask/mask_projection.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <span>

namespace vd {
namespace {

Paint modePaint(BlendMode mode) {
    Paint paint;
    paint.blendMode = mode;
    return paint;
}

QRectF chainBounds(std::span<const LayerPtr> chain) {
    QRectF bounds;
    for (const LayerPtr& layer : chain) {
        const QRectF box = isEmptyArea(layer->rasterBounds()) ? QRectF() : transformedAabb(*layer);
        bounds = bounds.isNull() ? box : box.isNull() ? bounds : bounds.united(box);
    }
    return bounds;
}

// The base's silhouette, then each clipped layer source-in over it.
void paintClippedOverSilhouette(Canvas& canvas, const EditorLayer& base, std::span<const LayerPtr> clipped,
                                const QRectF& bounds, const SiblingStep& step) {
    // This outer layer gives source-in only the silhouette as its destination; without it, the
    // canvas already painted would be erased.
    canvas.saveLayer(bounds, Paint{});
    paintLayerSilhouette(canvas, base, step.size, step.context);
    // The clipped layers first combine with one another here. On restore, source-in multiplies
    // them by the silhouette's alpha and drops the silhouette's own colour: opaque content over
    // alpha 0.5 comes out at 0.5.
    canvas.saveLayer(bounds, modePaint(BlendMode::srcIn));
    for (const LayerPtr& layer : clipped)
        paintLayerTree(canvas, *layer, step.size, step.context, {step.editingLayerId, nullptr});
    canvas.restore();
    canvas.restore();
}

// The base as a grouped chain paints it: source-over at full opacity, a dissolve base keeping
// its own opacity.
LayerPtr groupedBaseCopy(const EditorLayer& base, bool dissolve) {
    LayerCommon common = base.common();
    common.blendMode = BlendMode::srcOver;
    // The group layer applies the opacity instead; left here as well, 0.5 would count twice and
    // give 0.25. For dissolve the group stays at 1 and the copy keeps its value.
    if (!dissolve) common.opacity = 1;
    return base.copyWithCommon(std::move(common));
}

void paintBase(Canvas& canvas, const EditorLayer& base, const SiblingStep& step) {
    std::optional<BackdropPack> pack;
    if (step.enableBackdrop)
        pack = buildBackdropFor(base, step.layers, step.index, step.size, step.context, step.editingLayerId);
    paintLayerTree(canvas, base, step.size, step.context, {step.editingLayerId, pack ? &*pack : nullptr});
}

// The chain's images, filled where its recording plays; one playback at a time uses them.
struct ClipChainImages {
    std::mutex playing;
    QImage accumulator;
    QImage gate;
};

// Records the chain and leaves its rasters, grades included, to the playback: each step is a
// picture drawing over the image of the steps before it, read at playback through `images`.
void paintClipChainWithAdjustment(Canvas& canvas, const EditorLayer& base, std::span<const LayerPtr> clipped,
                                  const SiblingStep& step) {
    // A hidden or empty base hides its clipped layers too, since there is no silhouette to show
    // them in.
    if (!base.isVisible() || isEmptyArea(base.bounds())) return;
    const double scale = clipChainRasterScale(step.size);
    const QSize pixels(std::max(1, int(std::ceil(step.size.width() * scale))),
                       std::max(1, int(std::ceil(step.size.height() * scale))));
    const QRectF documentRect(QPointF(0, 0), step.size);
    const QRectF source(QPointF(0, 0), QSizeF(pixels));
    const LayerTreePaintOptions options{step.editingLayerId, nullptr};
    auto images = std::make_shared<ClipChainImages>();
    // The first step is the base alone and does not read the accumulator, which is still null when
    // it runs.
    std::vector<Picture> steps{
        recordOffscreen(pixels, scale, [&](Canvas& c) { paintLayerTree(c, base, step.size, step.context, options); })};
    const Picture gate =
        recordOffscreen(pixels, scale, [&](Canvas& c) { paintLayerSilhouette(c, base, step.size, step.context); });
    for (const LayerPtr& layer : clipped) {
        if (const auto* adjustment = dynamic_cast<const AdjustmentLayer*>(layer.get())) {
            if (adjustmentIsInert(*adjustment)) continue;
            const std::optional<ActiveMask> active = activeMaskOf(*adjustment);
            const QImage* maskAlpha = active ? readyMaskAlpha(*adjustment, canvas) : nullptr;
            // While the mask's alpha is not ready the adjustment is left out rather than applied
            // unmasked.
            if (active && !maskAlpha) continue;
            std::optional<AdjustmentDraw> draw =
                adjustmentDrawOf(*adjustment, maskAlpha, active ? active->anchor : QRectF());
            if (!draw) continue;
            steps.push_back(recordOffscreen(pixels, scale, [&](Canvas& c) {
                // The images are still empty at recording, so the step keeps the shared pointer
                // and reads the accumulator and gate only when it is rastered.
                c.drawDeferred([images, draw = std::move(*draw), documentRect](Canvas& d) {
                    paintAdjustmentOverBackdrop(d, images->accumulator, draw, documentRect, &images->gate);
                });
            }));
            continue;
        }
        steps.push_back(recordOffscreen(pixels, scale, [&](Canvas& c) {
            // Each step is rastered to a new image that replaces the accumulator, so it must first
            // redraw what the chain holds so far.
            c.drawDeferred([images, source, documentRect](Canvas& d) {
                d.drawImageRect(images->accumulator, source, documentRect);
            });
            c.saveLayer(documentRect, Paint{});
            c.drawDeferred(
                [images, source, documentRect](Canvas& d) { d.drawImageRect(images->gate, source, documentRect); });
            c.saveLayer(documentRect, modePaint(BlendMode::srcIn));
            paintLayerTree(c, *layer, step.size, step.context, options);
            c.restore();
            c.restore();
        }));
    }
    canvas.drawDeferred([images, steps = std::move(steps), gate, pixels, source, documentRect](Canvas& c) {
        // The lock lasts through the final draw, because another playback of the same recording
        // would refill the shared images.
        const std::lock_guard lock(images->playing);
        images->gate = rasterOffscreen(pixels, gate);
        // For a base, an adjustment and a clipped layer this runs three times: the base, the
        // graded base, then that with the layer added. Each raster finishes reading the old
        // accumulator before the assignment replaces it.
        for (const Picture& next : steps) images->accumulator = rasterOffscreen(pixels, next);
        Paint draw;
        draw.filterQuality = FilterQuality::high;
        c.drawImageRect(images->accumulator, source, documentRect, draw);
        // Released here because the recording, and the shared images with it, can live on; another
        // playback fills both again.
        images->accumulator = QImage();
        images->gate = QImage();
    });
}

}  // namespace

double clipChainRasterScale(QSizeF size) {
    const double scale = snapshotRasterScale(size);
    const double area = size.width() * size.height();
    if (!(area > 0) || !std::isfinite(area)) return scale;
    // Example: 8000 x 16000 is 128 million, so fitting is sqrt(32 / 128) = 0.5 and the images are
    // 4000 x 8000.
    const double fitting = std::sqrt(kClipChainImagePixels / area);
    return std::min(scale, fitting);
}

void paintLayerClipChain(Canvas& canvas, const SiblingStep& step, std::size_t end) {
    const EditorLayer& base = *step.layers[step.index];
    // end is exclusive and must be greater than step.index, or the unsigned length wraps round.
    // With index 2 and end 5 this holds layers 3 and 4.
    const std::span<const LayerPtr> clipped(step.layers.data() + step.index + 1, end - step.index - 1);
    if (std::any_of(clipped.begin(), clipped.end(),
                    [](const LayerPtr& layer) { return dynamic_cast<const AdjustmentLayer*>(layer.get()); })) {
        paintClipChainWithAdjustment(canvas, base, clipped, step);
        return;
    }
    const LayerCommon& common = base.common();
    const bool grouped = common.blending.blendClippedAsGroup;
    const bool dissolve = common.extendedBlend == ExtendedBlendMode::dissolve;
    const QRectF bounds = chainBounds(std::span<const LayerPtr>(step.layers.data() + step.index, end - step.index));
    const int saved = canvas.saveCount();
    try {
        if (grouped) {
            Paint group = Paint::withOpacity(dissolve ? 1 : common.opacity);
            group.color |= 0x00FFFFFFu;
            group.blendMode = common.blendMode;
            canvas.saveLayer(bounds, group);
            paintBase(canvas, *groupedBaseCopy(base, dissolve), step);
        } else {
            paintBase(canvas, base, step);
        }
        if (base.isVisible() && !isEmptyArea(base.bounds()) && !isEmptyArea(bounds))
            paintClippedOverSilhouette(canvas, base, clipped, bounds, step);
    } catch (...) {
        canvas.restoreToCount(saved);
        throw;
    }
    // Also closes the group layer, which lays base and clipped layers on the canvas together with
    // the base's blend mode and the group's opacity.
    canvas.restoreToCount(saved);
}

void paintLayerSilhouette(Canvas& canvas, const EditorLayer& layer, QSizeF size, const LayerRenderContext& context) {
    const int saved = canvas.save();
    // The transform is applied here, but the layer's opacity and blend mode are not, so a
    // half-transparent base still clips at full strength.
    canvas.concat(toQTransform(layer.common().transform));
    const auto* group = dynamic_cast<const GroupLayer*>(&layer);
    const CanvasPainter body = [&](Canvas& c) {
        if (!group)
            layer.render(c, context);
        else if (group->fields().spatialScene)
            paintSpatialScene(c, *group, size, context);
        else
            paintLayerSiblings(c, group->children(), size, context);
    };
    try {
        if (!activeMaskOf(layer)) {
            if (group)
                body(canvas);
            else
                paintDeformedBody(canvas, layer, body);
        } else {
            // The mask wraps the body inside the deformation, so both are deformed together.
            const CanvasPainter masked = [&](Canvas& c) { paintBodyThroughMask(c, layer, body, std::nullopt); };
            paintDeformedBody(canvas, layer, masked);
        }
    } catch (...) {
        canvas.restoreToCount(saved);
        throw;
    }
    canvas.restoreToCount(saved);
}

}  // namespace vd
