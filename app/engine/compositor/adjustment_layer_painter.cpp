/*
 * Draws adjustment layers in two phases. While recording, paintAdjustmentLayer reads the layer's
 * grade, mask, opacity and blend mode into an AdjustmentDraw and records the siblings below it. At
 * playback the deferred callback rasters that snapshot and paintAdjustmentOverBackdrop grades and
 * composites it. The grade comes from one process-wide grader, which has to be installed before
 * recording for anything to be drawn.
 */
#include "engine/compositor/adjustment_layer_painter.h"

#include "engine/compositor/backdrop_snapshot.h"
#include "engine/compositor/layer_tree_painter.h"
#include "engine/compositor/masked_body_painter.h"
#include "framework/canvas/canvas.h"
#include "layers/adjustment_layer/adjustment_layer.h"
#include "layers/mask/mask_projection.h"

#include <cmath>

namespace vd {
namespace {

// Returned by mutable reference, so that the setter and adjustmentDrawOf share one object; it is
// empty until a grader is installed.
AdjustmentGrader& installedGrader() {
    static AdjustmentGrader grader;
    return grader;
}

Paint withMode(BlendMode mode) {
    Paint paint;
    paint.blendMode = mode;
    paint.filterQuality = FilterQuality::high;
    return paint;
}

}  // namespace

void setAdjustmentGrader(AdjustmentGrader grader) { installedGrader() = std::move(grader); }

// A NaN opacity does not compare as at or below 0, so it does not make the layer inert.
bool adjustmentIsInert(const AdjustmentLayer& layer) {
    return !layer.isVisible() || layer.adjustments().isIdentity() || layer.common().opacity <= 0;
}

std::optional<AdjustmentDraw> adjustmentDrawOf(const AdjustmentLayer& layer, const QImage* maskAlpha,
                                               const QRectF& maskRect) {
    const AdjustmentGrader& grader = installedGrader();
    if (adjustmentIsInert(layer) || !grader) return std::nullopt;
    AdjustmentGrade grade = grader(layer);
    if (!grade) return std::nullopt;
    AdjustmentDraw draw{std::move(grade), compositeAlphaOf(layer), layer.common().blendMode, std::nullopt, maskRect};
    // The image is held by value, because the draw may outlive the caller's pointer by the time it
    // plays.
    if (maskAlpha) draw.maskAlpha = *maskAlpha;
    return draw;
}

void paintAdjustmentOverBackdrop(Canvas& canvas, const QImage& backdrop, const AdjustmentDraw& draw,
                                 const QRectF& destRect, const QImage* gate) {
    const std::optional<QImage> graded = draw.grade(backdrop);
    if (!graded) return;
    const QRectF source(backdrop.rect());
    const double alpha = draw.alpha;
    const BlendMode mode = draw.mode;
    const QImage* maskAlpha = draw.maskAlpha ? &*draw.maskAlpha : nullptr;
    const QRectF& maskRect = draw.maskRect;
    // With full opacity, plain srcOver and no limits, the graded picture replaces the area
    // directly and the layers below are not needed. A NaN alpha counts as 1, here and in the blend
    // paint.
    if ((alpha >= 1 || std::isnan(alpha)) && mode == BlendMode::srcOver && !maskAlpha && !gate) {
        canvas.drawImageRect(*graded, source, destRect, withMode(BlendMode::src));
        return;
    }
    // This layer is put back with src, so it replaces what destRect held; translucent backdrop
    // pixels are not added to the same pixels already there. The backdrop goes in first to give
    // the blend mode something to act on.
    canvas.saveLayer(destRect, withMode(BlendMode::src));
    canvas.drawImageRect(backdrop, source, destRect, withMode(BlendMode::srcOver));
    Paint blend = Paint::withOpacity(std::isnan(alpha) ? 1 : alpha);
    blend.color |= 0x00FFFFFFu;
    blend.blendMode = mode;
    // The graded picture gets its own layer, so the mask cuts it alone and not the backdrop. At
    // alpha 0.25 with srcOver, an opaque pixel ends as a quarter graded and three quarters
    // backdrop.
    canvas.saveLayer(destRect, blend);
    canvas.drawImageRect(*graded, QRectF(graded->rect()), destRect, withMode(BlendMode::srcOver));
    if (maskAlpha || gate) {
        // Put back with dstIn, this layer keeps the graded pixels in proportion to its alpha. With
        // both limits the mask is drawn dstIn onto the gate, so where they meet their alphas
        // multiply: 0.5 and 0.5 let 0.25 through.
        canvas.saveLayer(destRect, withMode(BlendMode::dstIn));
        if (gate) canvas.drawImageRect(*gate, QRectF(gate->rect()), destRect, withMode(BlendMode::srcOver));
        if (maskAlpha)
            canvas.drawImageRect(*maskAlpha, QRectF(maskAlpha->rect()), maskRect,
                                 withMode(gate ? BlendMode::dstIn : BlendMode::srcOver));
        canvas.restore();
    }
    canvas.restore();
    canvas.restore();
}

void paintAdjustmentLayer(Canvas& canvas, const SiblingStep& step) {
    // step.index must lie within step.layers; a layer of another type is passed over.
    const auto* layer = dynamic_cast<const AdjustmentLayer*>(step.layers[step.index].get());
    if (!layer || adjustmentIsInert(*layer)) return;
    const std::optional<ActiveMask> active = activeMaskOf(*layer);
    const QImage* maskAlpha = active ? readyMaskAlpha(*layer, canvas) : nullptr;
    // A mask still being prepared leaves the adjustment out of this paint.
    if (active && !maskAlpha) return;
    std::optional<AdjustmentDraw> draw = adjustmentDrawOf(*layer, maskAlpha, active ? active->anchor : QRectF());
    if (!draw) return;
    // The tag becomes part of the cache key, which keeps these snapshots apart from the "glass"
    // ones of buildBackdropFor.
    const SnapshotRequest request{"adjust", true, step.base};
    std::optional<DeferredSnapshot> below =
        recordSnapshotBelow(step.layers, step.index, step.size, step.context, step.editingLayerId, request);
    if (!below) return;
    // The backdrop's raster, its grade and the draw wait for playback.
    const QRectF destRect(QPointF(0, 0), step.size);
    // The callback owns all it uses through shared pointers and never touches the layer, so
    // copying it is cheap and later edits to the layer's settings do not reach it.
    canvas.drawDeferred([below = std::make_shared<const DeferredSnapshot>(std::move(*below)),
                         draw = std::make_shared<const AdjustmentDraw>(std::move(*draw)), destRect](Canvas& c) {
        const BackdropSnapshot backdrop = below->image();
        if (backdrop.image) paintAdjustmentOverBackdrop(c, *backdrop.image, *draw, destRect);
    });
}

// Looks at the list's own entries only and does not descend into any layer's children.
bool hasDocumentScopeAdjustment(const std::vector<LayerPtr>& layers) {
    for (const LayerPtr& entry : layers) {
        const auto* layer = dynamic_cast<const AdjustmentLayer*>(entry.get());
        if (layer && !layer->common().clipToBelow && !adjustmentIsInert(*layer)) return true;
    }
    return false;
}

}  // namespace vd
