// Renders one export frame at a quality: the seam between the exporter and the 3D renderer.
// RendererShowcaseFrameRenderer draws through the process's renderer facade: a plain frame as the
// live view would, an enhanced one without the renderer's per-frame dithering noise (see
// ShowcaseBackend::renderEnhancedFrame).
#pragma once

#include "framework/async/task.h"
#include "services/export/state/showcase_export_kinds.h"
#include "services/showcase/scene/showcase_shot.h"

#include <QByteArray>
#include <QSize>

namespace vd {

class ShowcaseRenderer;

class ShowcaseFrameRenderer {
  public:
    virtual ~ShowcaseFrameRenderer() = default;
    // Opaque RGBA of size, rows top first.
    virtual Task<QByteArray> renderFrame(ShowcaseRenderState state, QSize size, ShowcaseQuality quality) = 0;
    // After an export's last frame, also a failed one's: what its frames held goes back.
    virtual Task<void> endExport() { co_return; }
};

class RendererShowcaseFrameRenderer : public ShowcaseFrameRenderer {
  public:
    explicit RendererShowcaseFrameRenderer(ShowcaseRenderer& renderer) : _renderer(renderer) {}
    Task<QByteArray> renderFrame(ShowcaseRenderState state, QSize size, ShowcaseQuality quality) override;
    Task<void> endExport() override;

  private:
    ShowcaseRenderer& _renderer;
};

}  // namespace vd
