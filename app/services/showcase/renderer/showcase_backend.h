// The seam between the Showcase renderer facade and the GPU: one Filament implementation made by
// createShowcaseBackend(), and fakes in tests of the facade.
#pragma once

#include "framework/async/task.h"
#include "services/showcase/renderer/showcase_backdrop_asset.h"
#include "services/showcase/renderer/showcase_device_asset.h"
#include "services/showcase/renderer/showcase_prop_model.h"
#include "services/showcase/renderer/showcase_renderer_availability.h"
#include "services/showcase/scene/showcase_shot.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>

#include <memory>
#include <vector>

namespace vd {

class ShowcaseBackend {
  public:
    virtual ~ShowcaseBackend() = default;

    // Starts the GPU viewer; throws when it cannot.
    virtual Task<ShowcaseRendererAvailability> probe() = 0;

    // Sizes are physical pixels, rounded up to whole pixels. Both answer the live texture's id.
    virtual Task<int> attachTexture(QSizeF size) = 0;
    virtual Task<int> resizeTexture(QSizeF size) = 0;
    virtual Task<void> detachTexture() = 0;

    virtual Task<void> apply(ShowcaseRenderState state) = 0;
    virtual Task<void> renderLive() = 0;
    virtual void setLivePaused(bool paused) = 0;
    virtual Task<void> setLiveMaxCoc(int limit) = 0;

    virtual Task<void> loadDevice(ShowcaseDeviceAsset asset) = 0;
    virtual Task<void> loadBackdrop(ShowcaseBackdropAsset asset) = 0;
    virtual Task<void> setProps(std::vector<ShowcasePropModel> models) = 0;

    // An opaque frame of size pixels, RGBA rows top first, tightly packed.
    virtual Task<QByteArray> renderFrame(ShowcaseRenderState state, QSize size) = 0;

    virtual Task<void> releaseDocumentResources() = 0;
    virtual Task<void> dispose() = 0;

    // The live texture's latest picture (null without one): what the viewport paints.
    virtual QImage liveImage() const = 0;
};

std::unique_ptr<ShowcaseBackend> createShowcaseBackend();

}  // namespace vd
