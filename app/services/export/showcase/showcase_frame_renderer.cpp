#include "services/export/showcase/showcase_frame_renderer.h"

#include "services/showcase/renderer/showcase_renderer.h"

namespace vd {

Task<QByteArray> RendererShowcaseFrameRenderer::renderFrame(ShowcaseRenderState state, QSize size,
                                                            ShowcaseQuality quality) {
    if (quality == ShowcaseQuality::exportEnhanced) return _renderer.renderEnhancedFrame(std::move(state), size);
    return _renderer.renderFrame(std::move(state), size);
}

Task<void> RendererShowcaseFrameRenderer::endExport() {
    return _renderer.endExport();
}

}  // namespace vd
