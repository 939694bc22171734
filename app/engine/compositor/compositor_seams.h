// What the compositor asks of the subsystems that own effects, masks and deformations, clip
// chains and adjustments, frames, wreaths and magnifiers, and animation repaints. Each owner sets
// its own members at start-up (read current(), set them, install()); until then each member's
// fallback below holds. UI thread.
#pragma once

#include "layers/base/editor_layer.h"

#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class Canvas;
class GroupLayer;
struct BackdropBase;
struct BackdropPack;
struct LayerRenderContext;

using CanvasPainter = std::function<void(Canvas& canvas)>;

struct EffectPaintRequest {
    const EditorLayer& layer;
    QSizeF size;
    const LayerRenderContext& context;
    // The opacity the effect renderer applies to the whole result.
    double blitOpacity = 1;
    const CanvasPainter& body;
    // A group's own silhouette (a frame's), or null: the renderer's own.
    const CanvasPainter* silhouette = nullptr;
    const BackdropPack* backdrop = nullptr;
};

// One sibling list's step: the layer at index of layers, with what the list paints with.
struct SiblingStep {
    const std::vector<LayerPtr>& layers;
    std::size_t index;
    QSizeF size;
    const LayerRenderContext& context;
    const std::optional<std::string>& editingLayerId;
    bool enableBackdrop = true;
    const BackdropBase* base = nullptr;
};

struct CompositorSeams {
    // Effects and materials (the effect renderer). Fallback: the body alone at the blit opacity.
    std::function<void(Canvas&, const EffectPaintRequest&)> renderWithEffects;
    // Fallback: opacity for a layer with effects or a material, else opacity x fill opacity.
    std::function<double(const EditorLayer&)> compositeAlphaFor;

    // Masks (the layer mask cache). Fallback: the body unmasked.
    std::function<void(Canvas&, const EditorLayer&, QSizeF size, const CanvasPainter& body,
                       std::optional<QRectF> bodyBounds)>
        paintMaskedBody;
    // Fallback: the composite as it is.
    std::function<void(Canvas&, const EditorLayer&, const QRectF& paintRect, const CanvasPainter& composite,
                       bool hasEffects)>
        paintWithMaskHidingEffects;
    // Deformations (quads, warps, puppets, displacement, surface meshes). Fallback: undeformed.
    std::function<void(Canvas&, const EditorLayer&, const CanvasPainter& body)> paintDeformedBody;

    // Clip chains: the base at step.index and the clipped layers above it up to (not including)
    // end. Fallback: each layer of the chain painted unclipped.
    std::function<void(Canvas&, const SiblingStep& step, std::size_t end)> paintClipChain;
    // The alpha a layer covers (knockout erases under it). Fallback: the layer painted at full
    // opacity in source-over.
    std::function<void(Canvas&, const EditorLayer&, QSizeF size, const LayerRenderContext&)> paintLayerSilhouette;
    // Adjustment layers grading what lies below. Fallback: nothing.
    std::function<void(Canvas&, const SiblingStep& step)> paintAdjustmentLayer;

    // A frame's mask alpha from its first child. Fallback: the child's own body.
    std::function<void(Canvas&, const EditorLayer& shape, QSizeF size)> paintFrameMaskAlpha;
    // A frame's border around its first child. Fallback: none.
    std::function<void(Canvas&, const GroupLayer& frame, const EditorLayer& shape)> paintFrameBorder;
    // A group's laurel wreath below its children. Fallback: none.
    std::function<void(Canvas&, const GroupLayer& group)> paintLaurel;
    // A magnifier over its backdrop. Fallback: nothing.
    std::function<void(Canvas&, const EditorLayer& magnifier, const BackdropPack* backdrop)> paintMagnifier;

    // Asks for one repaint of the canvas after ms (a playing animation's next frame). Fallback:
    // none.
    std::function<void(std::int64_t ms)> scheduleRepaintIn;

    static const CompositorSeams& current();
    static void install(CompositorSeams seams);
};

}  // namespace vd
