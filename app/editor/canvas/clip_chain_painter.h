// Clip chains: a base layer and the run of clipToBelow layers above it, the clipped layers shown
// only where the base's silhouette covers. With adjustment layers in the chain, the chain is
// accumulated in document-sized images so each adjustment grades exactly the chain below it.
// A layer's silhouette (what it covers, masked and deformed, without opacity, blend or effects)
// serves knockout as well. UI thread.
#pragma once

#include "editor/canvas/compositor_seams.h"

#include <QRectF>

namespace vd {

// The base at step.index and its clipped layers up to end.
void paintLayerClipChain(Canvas& canvas, const SiblingStep& step, std::size_t end);

void paintLayerSilhouette(Canvas& canvas, const EditorLayer& layer, QSizeF size, const LayerRenderContext& context);

}  // namespace vd
