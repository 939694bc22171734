// The seam between the Showcase renderer facade and the GPU: one Filament implementation made by
// createShowcaseBackend(), and fakes in tests of the facade.
#pragma once

#include "framework/async/task.h"
#include "services/showcase/renderer/showcase_backdrop_asset.h"
#include "services/showcase/renderer/showcase_device_asset.h"
#include "services/showcase/renderer/showcase_icon_slots.h"
#include "services/showcase/renderer/showcase_pick.h"
#include "services/showcase/renderer/showcase_prop_model.h"
#include "services/showcase/renderer/showcase_renderer_availability.h"
#include "services/showcase/scene/showcase_shot.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QSizeF>

#include <memory>
#include <optional>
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

    // Screen, icon and wallpaper pictures; the caller keeps its pictures.
    virtual Task<void> setScreenTexture(QImage image, std::optional<ShowcaseIconSlots> iconSlots,
                                        ShowcaseScreenSlot slot, std::optional<QImage> wallpaper) = 0;
    virtual Task<void> setIconTexture(QImage image) = 0;
    // Tightly packed RGBA rows, top first: picture files and video frames.
    virtual Task<void> setScreenPixels(QByteArray rgba, int width, int height, ShowcaseScreenSlot slot) = 0;

    // sRGB ARGB colours.
    virtual Task<void> setBackdrop(uint32_t color) = 0;
    virtual Task<void> setBackdropFill(std::optional<QImage> image) = 0;
    virtual Task<void> setFinish(ShowcaseFinish finish) = 0;

    virtual Task<void> setEnvironment(ShowcaseEnvironment environment) = 0;
    // Sky KTX bytes, or none to show the backdrop again.
    virtual Task<void> setEnvironmentBackground(std::optional<QByteArray> sky) = 0;
    virtual Task<void> setKeyLight(ShowcaseKeyLight keyLight) = 0;
    virtual Task<void> setAccentLights(std::vector<ShowcaseAccentLight> lights) = 0;
    virtual Task<void> setColorGrade(ShowcaseGrade grade) = 0;

    // The surface under a live-texture pixel (physical pixels from the top-left), or none.
    virtual Task<std::optional<ShowcasePick>> pick(QPointF offset) = 0;

    // An opaque frame of size pixels, RGBA rows top first, tightly packed.
    virtual Task<QByteArray> renderFrame(ShowcaseRenderState state, QSize size) = 0;
    // The same frame for enhanced export: without the fine noise the renderer dithers its
    // colours with, which jittered captures used to average away.
    virtual Task<QByteArray> renderEnhancedFrame(ShowcaseRenderState state, QSize size) {
        return renderFrame(std::move(state), size);
    }
    // One opaque frame of size pixels per sub-pixel offset, in order, each drawn with the camera's
    // projection shifted by that offset (pixels, x to the right, y up); the caller averages them.
    virtual Task<std::vector<QByteArray>> renderJitteredFrames(ShowcaseRenderState state, QSize size,
                                                               std::vector<QPointF> offsets) = 0;

    // An export has ended: what its captures held (the export swap chain, the memory its frames
    // went through) is given back.
    virtual Task<void> endExport() { co_return; }

    virtual Task<void> releaseDocumentResources() = 0;
    // Another project replaced the open one: what it brought into the scene goes, while the
    // device and backdrop models stay for the next project, which shows them again.
    virtual Task<void> releaseProjectResources() { return releaseDocumentResources(); }
    virtual Task<void> dispose() = 0;

    // The live texture's latest picture (null without one): what the viewport paints.
    virtual QImage liveImage() const = 0;
};

std::unique_ptr<ShowcaseBackend> createShowcaseBackend();

}  // namespace vd
