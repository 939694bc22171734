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

std::optional<QImage> gradeToImage(const QImage& image, const AdjustmentLayer& layer) {
    const AdjustmentGrader& grader = installedGrader();
    return grader ? grader(image, layer) : std::nullopt;
}

bool adjustmentIsInert(const AdjustmentLayer& layer) {
    return !layer.isVisible() || layer.adjustments().isIdentity() || layer.common().opacity <= 0;
}

void paintAdjustmentOverBackdrop(Canvas& canvas, const QImage& backdrop, const AdjustmentLayer& layer,
                                 const QRectF& destRect, const QImage* maskAlpha, const QRectF& maskRect,
                                 const QImage* gate) {
    if (adjustmentIsInert(layer)) return;
    const std::optional<QImage> graded = gradeToImage(backdrop, layer);
    if (!graded) return;
    const QRectF source(backdrop.rect());
    const double alpha = compositeAlphaOf(layer);
    const BlendMode mode = layer.common().blendMode;
    if ((alpha >= 1 || std::isnan(alpha)) && mode == BlendMode::srcOver && !maskAlpha && !gate) {
        canvas.drawImageRect(*graded, source, destRect, withMode(BlendMode::src));
        return;
    }
    canvas.saveLayer(destRect, withMode(BlendMode::src));
    canvas.drawImageRect(backdrop, source, destRect, withMode(BlendMode::srcOver));
    Paint blend = Paint::withOpacity(std::isnan(alpha) ? 1 : alpha);
    blend.color |= 0x00FFFFFFu;
    blend.blendMode = mode;
    canvas.saveLayer(destRect, blend);
    canvas.drawImageRect(*graded, QRectF(graded->rect()), destRect, withMode(BlendMode::srcOver));
    if (maskAlpha || gate) {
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
    const auto* layer = dynamic_cast<const AdjustmentLayer*>(step.layers[step.index].get());
    if (!layer || adjustmentIsInert(*layer)) return;
    const std::optional<ActiveMask> active = activeMaskOf(*layer);
    const QImage* maskAlpha = active ? readyMaskAlpha(*layer) : nullptr;
    // A mask still being prepared leaves the adjustment out of this paint.
    if (active && !maskAlpha) return;
    const SnapshotRequest request{"adjust", true, step.base};
    const std::optional<BackdropSnapshot> backdrop =
        snapshotBelow(step.layers, step.index, step.size, step.context, step.editingLayerId, request);
    if (!backdrop || !backdrop->image) return;
    paintAdjustmentOverBackdrop(canvas, *backdrop->image, *layer, QRectF(QPointF(0, 0), step.size), maskAlpha,
                                active ? active->anchor : QRectF());
}

bool hasDocumentScopeAdjustment(const std::vector<LayerPtr>& layers) {
    for (const LayerPtr& entry : layers) {
        const auto* layer = dynamic_cast<const AdjustmentLayer*>(entry.get());
        if (layer && !layer->common().clipToBelow && !adjustmentIsInert(*layer)) return true;
    }
    return false;
}

}  // namespace vd
