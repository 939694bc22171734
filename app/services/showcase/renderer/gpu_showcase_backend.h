// The Filament back-end of the Showcase renderer: the viewer, the screen material, the live
// texture and the live loop that renders only while a change settles.
#pragma once

#include "services/showcase/renderer/showcase_backend.h"
#include "services/showcase/renderer/showcase_gate.h"
#include "services/showcase/renderer/showcase_live_loop.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace vd {

class ShowcaseModel;
class ShowcaseModelLoader;
class ShowcaseScreenMaterial;
class ShowcaseViewer;

class GpuShowcaseBackend : public ShowcaseBackend {
  public:
    GpuShowcaseBackend();
    ~GpuShowcaseBackend() override;

    Task<ShowcaseRendererAvailability> probe() override;
    Task<int> attachTexture(QSizeF size) override;
    Task<int> resizeTexture(QSizeF size) override;
    Task<void> detachTexture() override;
    Task<void> apply(ShowcaseRenderState state) override;
    Task<void> renderLive() override;
    void setLivePaused(bool paused) override;
    Task<void> setLiveMaxCoc(int limit) override;
    Task<void> loadDevice(ShowcaseDeviceAsset asset) override;
    Task<void> loadBackdrop(ShowcaseBackdropAsset asset) override;
    Task<void> setProps(std::vector<ShowcasePropModel> models) override;
    Task<QByteArray> renderFrame(ShowcaseRenderState state, QSize size) override;
    Task<void> releaseDocumentResources() override;
    Task<void> dispose() override;
    QImage liveImage() const override { return _liveImage; }

    // Frames drawn since construction; the live loop's state, for the viewport and tests.
    int64_t frameCount() const { return _loop.frameCount(); }
    bool rendering() const { return _loop.rendering(); }
    void stopFrameLoop() { _frameLoop.stop(); }
    // Benchmarks compare the live loop with drawing the same view straight through Filament.
    ShowcaseViewer* viewerForTesting() { return _viewer.get(); }

  private:
    ShowcaseViewer& viewer();
    void setupView();
    void addKeyLight();
    void applyCamera(const ShowcaseRenderState& state);
    void applyDevicePose(const ShowcaseRenderState& state);
    void drawFrame();
    void onFrame();
    void newFirstFrameWaiter();
    void teardown();

    std::unique_ptr<ShowcaseViewer> _viewer;
    std::unique_ptr<ShowcaseModelLoader> _models;
    std::unique_ptr<ShowcaseScreenMaterial> _screens;
    std::unique_ptr<ShowcaseModel> _device;
    std::unique_ptr<ShowcaseModel> _backdrop;
    std::vector<std::unique_ptr<ShowcaseModel>> _props;
    uint32_t _keyLight = 0;  // utils::Entity id of the sun
    std::optional<int> _liveTextureId{};
    int _nextTextureId = 1;
    QImage _liveImage{};
    std::shared_ptr<ShowcaseGate> _firstFrame = ShowcaseGate::opened();
    std::optional<ShowcaseRenderState> _lastState{};
    int _liveMaxCoc = 0;
    QTimer _frameLoop;
    QElapsedTimer _frameClock;
    ShowcaseLiveLoop _loop;
};

// Stops the renderer's frame loop before the application exits; replaceable.
std::function<void()>& debugShowcaseStopFrameLoop();

}  // namespace vd
