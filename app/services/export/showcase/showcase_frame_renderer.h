// Renders one export frame at a quality: the seam between the exporter and the 3D renderer.
// RendererShowcaseFrameRenderer draws through the process's renderer facade. Enhanced quality
// renders at twice the size and averages 2 × 2 blocks in linear light when the frame has no focus
// blur and the doubled long edge fits; otherwise it draws several captures at the export size, each
// shifted by a sub-pixel offset, and averages them in linear light. Averaging runs on a worker.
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
};

// The supersampling factor of an export frame: 2 for enhanced quality without focus blur when
// the doubled long edge fits in 4096 pixels, else 1.
int showcaseSupersampleFactor(const ShowcaseRenderState& state, QSize size, ShowcaseQuality quality);
// How many captures an export frame averages: jittered ones for enhanced quality that does not
// supersample (8 up to a long edge of 1920 pixels, else 4), else 1.
int showcaseCaptureCount(const ShowcaseRenderState& state, QSize size, ShowcaseQuality quality);

class RendererShowcaseFrameRenderer : public ShowcaseFrameRenderer {
  public:
    explicit RendererShowcaseFrameRenderer(ShowcaseRenderer& renderer) : _renderer(renderer) {}
    Task<QByteArray> renderFrame(ShowcaseRenderState state, QSize size, ShowcaseQuality quality) override;

  private:
    ShowcaseRenderer& _renderer;
};

}  // namespace vd
