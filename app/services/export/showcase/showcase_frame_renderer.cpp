#include "services/export/showcase/showcase_frame_renderer.h"

#include "services/export/image/showcase_resolve.h"
#include "services/showcase/renderer/showcase_jitter.h"
#include "services/showcase/renderer/showcase_renderer.h"

#include <algorithm>
#include <vector>

namespace vd {

int showcaseSupersampleFactor(const ShowcaseRenderState& state, QSize size, ShowcaseQuality quality) {
    if (quality != ShowcaseQuality::exportEnhanced || state.lens.dofScale > 0) return 1;
    return 2 * std::max(size.width(), size.height()) <= 4096 ? 2 : 1;
}

int showcaseCaptureCount(const ShowcaseRenderState& state, QSize size, ShowcaseQuality quality) {
    if (quality != ShowcaseQuality::exportEnhanced || showcaseSupersampleFactor(state, size, quality) != 1) return 1;
    return static_cast<int>(showcaseJitterOffsets(size).size());
}

Task<QByteArray> RendererShowcaseFrameRenderer::renderFrame(ShowcaseRenderState state, QSize size,
                                                            ShowcaseQuality quality) {
    const int factor = showcaseSupersampleFactor(state, size, quality);
    if (showcaseCaptureCount(state, size, quality) > 1) {
        Task<std::vector<QByteArray>> jittering =
            _renderer.renderJitteredFrames(std::move(state), size, showcaseJitterOffsets(size));
        std::vector<QByteArray> captures = co_await jittering;
        Task<QByteArray> resolving = resolveShowcaseSamplesInBackground(std::move(captures));
        co_return co_await resolving;
    }
    Task<QByteArray> rendering = _renderer.renderFrame(std::move(state), size * factor);
    QByteArray pixels = co_await rendering;
    if (factor == 1) co_return pixels;
    Task<QByteArray> downsampling =
        downsampleShowcaseInBackground(std::move(pixels), size.width() * factor, size.height() * factor, factor);
    co_return co_await downsampling;
}

}  // namespace vd
