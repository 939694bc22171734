#include "services/export/showcase/showcase_frame_renderer.h"

#include "services/export/image/showcase_resolve.h"
#include "services/showcase/renderer/showcase_renderer.h"

#include <algorithm>

namespace vd {

int showcaseSupersampleFactor(const ShowcaseRenderState& state, QSize size, ShowcaseQuality quality) {
    if (quality != ShowcaseQuality::exportEnhanced || state.lens.dofScale > 0) return 1;
    return 2 * std::max(size.width(), size.height()) <= 4096 ? 2 : 1;
}

Task<QByteArray> RendererShowcaseFrameRenderer::renderFrame(ShowcaseRenderState state, QSize size,
                                                            ShowcaseQuality quality) {
    const int factor = showcaseSupersampleFactor(state, size, quality);
    Task<QByteArray> rendering = _renderer.renderFrame(std::move(state), size * factor);
    QByteArray pixels = co_await rendering;
    if (factor == 1) co_return pixels;
    Task<QByteArray> downsampling =
        downsampleShowcaseInBackground(std::move(pixels), size.width() * factor, size.height() * factor, factor);
    co_return co_await downsampling;
}

}  // namespace vd
