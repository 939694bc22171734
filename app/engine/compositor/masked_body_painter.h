// A layer's body clipped to its mask (the mask cache's effective alpha), the mask laid over the
// whole composite when the mask hides the effects, and the body through its deformations.
// A mask whose alpha is not ready yet paints unmasked; the cache's notice prompts the next paint.
#pragma once

#include "engine/compositor/compositor_seams.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace vd {

class LayerMaskCache;

// The cache the painters ask; the process-wide one unless a test sets its own (null: back).
LayerMaskCache& compositorMaskCache();
void setCompositorMaskCache(LayerMaskCache* cache);

// The mask's effective alpha for the layer, at the size the canvas draws it, or null (no active
// mask, or not ready yet).
const QImage* readyMaskAlpha(const EditorLayer& layer, const Canvas& canvas);

// The body clipped to the mask whenever its alpha is ready (a silhouette's form).
void paintBodyThroughMask(Canvas& canvas, const EditorLayer& layer, const CanvasPainter& body,
                          std::optional<QRectF> bodyBounds);
// As above, but left to paintWithMaskHidingEffects when the mask hides the layer's effects.
void paintMaskedBody(Canvas& canvas, const EditorLayer& layer, QSizeF size, const CanvasPainter& body,
                     std::optional<QRectF> bodyBounds);
void paintWithMaskHidingEffects(Canvas& canvas, const EditorLayer& layer, const QRectF& paintRect,
                                const CanvasPainter& composite, bool hasEffects);
void paintDeformedBody(Canvas& canvas, const EditorLayer& layer, const CanvasPainter& body);

}  // namespace vd
