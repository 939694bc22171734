// Clip chains: a base layer and the run of clipToBelow layers above it, the clipped layers shown
// only where the base's silhouette covers. With adjustment layers in the chain, the chain is
// accumulated in document-sized images so each adjustment grades exactly the chain below it.
// A layer's silhouette (what it covers, masked and deformed, without opacity, blend or effects)
// serves knockout as well. UI thread.
#pragma once

#include "engine/compositor/compositor_seams.h"

#include <QRectF>

namespace vd {

// The document-sized images of a chain with adjustments hold at most this many pixels each.
inline constexpr double kClipChainImagePixels = 3.2e7;

// The raster scale of those images: the full-document snapshot's, lowered so that each stays
// within kClipChainImagePixels (a large document is graded at a lower density, never refused).
double clipChainRasterScale(QSizeF size);

// The base at step.index and its clipped layers up to end.
void paintLayerClipChain(Canvas& canvas, const SiblingStep& step, std::size_t end);

void paintLayerSilhouette(Canvas& canvas, const EditorLayer& layer, QSizeF size, const LayerRenderContext& context);

}  // namespace vd
