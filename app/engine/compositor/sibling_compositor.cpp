/*
 * Walks a sibling list from the bottom up and picks a paint route for each layer.
 * paintLayerSiblings builds a SiblingStep for the current position, and paintStep answers the
 * index to go on from, which lets a clip chain use up several layers at once. Hooks in
 * CompositorSeams take over silhouette, clip chain and adjustment painting where they are set.
 * When a visible layer knocks out, the list is painted into a canvas layer of its own, so erasing
 * stays inside the list.
 */
#include "engine/compositor/sibling_compositor.h"

#include "engine/compositor/backdrop_snapshot.h"
#include "engine/compositor/blend_layer_painter.h"
#include "engine/compositor/compositor_seams.h"
#include "engine/compositor/layer_tree_painter.h"
#include "framework/canvas/canvas.h"
#include "layers/adjustment_layer/adjustment_layer.h"
#include "layers/base/layer_render_context.h"

#include <algorithm>

namespace vd {
namespace {

// A hidden layer does not count, so its knockout setting neither erases nor forces a group layer.
bool knocksOut(const EditorLayer& layer) {
    return layer.isVisible() && layer.common().blending.knockout != Knockout::none;
}

bool paintsOwnPixels(const EditorLayer& layer) {
    return dynamic_cast<const AdjustmentLayer*>(&layer) == nullptr;
}

// An extended mode counts only when its shader code is zero or more. Active blend-if or a channel
// switched off sends the layer the same way, whatever its blend mode.
bool needsCustomBlend(const EditorLayer& layer) {
    const LayerCommon& common = layer.common();
    if (common.extendedBlend && extendedBlendModeShaderCode(*common.extendedBlend) >= 0) return true;
    const ChannelMask& channels = common.blending.channels;
    return common.blending.blendIf.isActive() || !channels.allOn();
}

void paintSilhouette(Canvas& canvas, const EditorLayer& layer, QSizeF size, const LayerRenderContext& context) {
    if (const CompositorSeams& seams = CompositorSeams::current(); seams.paintLayerSilhouette) {
        seams.paintLayerSilhouette(canvas, layer, size, context);
        return;
    }
    // The fallback paints a copy at full opacity and fill with source-over, so a layer at 40%
    // opacity still erases everything its shape fully covers. The layer itself is not changed.
    LayerCommon common = layer.common();
    common.opacity = 1;
    common.fillOpacity = 1;
    common.blendMode = BlendMode::srcOver;
    paintLayerTree(canvas, *layer.copyWithCommon(std::move(common)), size, context);
}

// Erases everything painted so far in the list under the layer's silhouette.
void eraseUnder(Canvas& canvas, const EditorLayer& layer, const QRectF& documentRect, QSizeF size,
                const LayerRenderContext& context) {
    // dstOut multiplies what is there by one minus the silhouette's alpha, and it takes effect at
    // restore(), when the saved layer is composited. A silhouette alpha of 0.25 leaves three
    // quarters.
    Paint erase;
    erase.blendMode = BlendMode::dstOut;
    canvas.saveLayer(documentRect, erase);
    paintSilhouette(canvas, layer, size, context);
    canvas.restore();
}

void paintClipChain(Canvas& canvas, const SiblingStep& step, std::size_t end) {
    if (const CompositorSeams& seams = CompositorSeams::current(); seams.paintClipChain) {
        seams.paintClipChain(canvas, step, end);
        return;
    }
    // The end index is one past the chain's last member; the base at step.index is painted first.
    for (std::size_t i = step.index; i < end; ++i)
        paintLayerTree(canvas, *step.layers[i], step.size, step.context, {step.editingLayerId, nullptr});
}

void paintPlain(Canvas& canvas, const SiblingStep& step) {
    const EditorLayer& layer = *step.layers[step.index];
    // The painter gets only a pointer to the pack, so the pack has to stay in this frame until
    // paintLayerTree returns.
    std::optional<BackdropPack> pack;
    if (step.enableBackdrop)
        pack = buildBackdropFor(layer, step.layers, step.index, step.size, step.context, step.editingLayerId);
    paintLayerTree(canvas, layer, step.size, step.context, {step.editingLayerId, pack ? &*pack : nullptr});
}

// Paints the layer at step.index; answers the index of the next layer to paint.
std::size_t paintStep(Canvas& canvas, const SiblingStep& step, bool knockoutGroup, const QRectF& documentRect) {
    const std::vector<LayerPtr>& layers = step.layers;
    const std::size_t i = step.index;
    const EditorLayer& layer = *layers[i];
    // Erasing comes before the choice of route, so the layer then lands on the cleared area
    // however it is painted.
    if (knockoutGroup && knocksOut(layer)) eraseUnder(canvas, layer, documentRect, step.size, step.context);

    std::size_t next = i + 1;
    // A base at index 1 with clipped layers at 2 and 3 ends with next = 4. Neither a clipped layer
    // nor an adjustment can be the base, so a clipped layer that follows an adjustment takes one
    // of the single-layer routes below.
    if (next < layers.size() && layers[next]->common().clipToBelow && !layer.common().clipToBelow &&
        paintsOwnPixels(layer)) {
        while (next < layers.size() && layers[next]->common().clipToBelow) ++next;
        paintClipChain(canvas, step, next);
        return next;
    }
    // Without a hook an unclipped adjustment leaves the canvas as it is, and the walk goes on.
    if (!paintsOwnPixels(layer) && !layer.common().clipToBelow) {
        if (const CompositorSeams& seams = CompositorSeams::current(); seams.paintAdjustmentLayer)
            seams.paintAdjustmentLayer(canvas, step);
        return next;
    }
    if (step.enableBackdrop && needsCustomBlend(layer)) {
        paintCustomBlendLayer(canvas, step);
        return next;
    }
    // When paintDissolveLayer answers false, the layer falls through to the plain route.
    if (layer.common().extendedBlend == ExtendedBlendMode::dissolve && paintDissolveLayer(canvas, step)) return next;
    paintPlain(canvas, step);
    return next;
}

}  // namespace

void paintLayerSiblings(Canvas& canvas, const std::vector<LayerPtr>& layers, QSizeF size,
                        const LayerRenderContext& context, const SiblingPaintOptions& options) {
    const QRectF documentRect(QPointF(0, 0), size);
    const bool knockoutGroup =
        std::any_of(layers.begin(), layers.end(), [](const LayerPtr& layer) { return layer && knocksOut(*layer); });
    // Restoring to this depth composites the knockout layer, if one was opened, and also closes
    // what a throwing painter left open, so the caller gets its canvas back at the depth it had.
    const int saved = canvas.saveCount();
    try {
        // A knockout reaches down to the bottom of this list and no further.
        if (knockoutGroup) canvas.saveLayer(documentRect, Paint{});
        for (std::size_t i = 0; i < layers.size();) {
            if (!layers[i]) {
                ++i;
                continue;
            }
            const SiblingStep step{layers, i, size, context, options.editingLayerId, options.enableBackdrop,
                                   options.base};
            i = paintStep(canvas, step, knockoutGroup, documentRect);
        }
    } catch (...) {
        canvas.restoreToCount(saved);
        throw;
    }
    canvas.restoreToCount(saved);
}

}  // namespace vd
