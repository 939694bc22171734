// The body painter of smart object layers: the raster the smart object caches hold now, drawn by
// the layer's fit and grown where its filters reach beyond the content. It never waits: a raster
// not baked yet paints nothing and is asked for, and the caches' notifications repaint.
#pragma once

namespace vd {

class Canvas;
class EditorLayer;
struct LayerRenderContext;

void paintSmartObjectBody(const EditorLayer& layer, Canvas& canvas, const LayerRenderContext& context);

}  // namespace vd
