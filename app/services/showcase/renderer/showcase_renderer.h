// The one object through which the application drives the Showcase's 3D renderer. It starts the
// GPU only when first probed, keeps model loads, texture changes and frame captures from
// overlapping, and waits for its operations in flight before it disposes the back-end.
//
// Threads: UI thread only. Every operation is an eagerly started Task.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/value_notifier.h"
#include "services/showcase/renderer/showcase_backend.h"
#include "framework/async/one_shot_gate.h"

#include <QImage>
#include <QPointF>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vd {

// The live blur limit in pixels that matches the export's blur at the live texture's height.
int showcaseLiveMaxCoc(int exportHeight, double liveHeight);

class ShowcaseRenderer {
  public:
    explicit ShowcaseRenderer(std::unique_ptr<ShowcaseBackend> backend);
    ShowcaseRenderer(const ShowcaseRenderer&) = delete;
    ShowcaseRenderer& operator=(const ShowcaseRenderer&) = delete;

    // The process's renderer, made on first use with createShowcaseBackend(); no GPU work.
    static ShowcaseRenderer& instance();
    // Tests: the back-end the next instance() is made with, and forgetting the current one.
    static void setBackendFactoryForTesting(std::function<std::unique_ptr<ShowcaseBackend>()> factory);
    static void resetInstanceForTesting();

    Task<ShowcaseRendererAvailability> probe();

    Task<int> attachTexture(QSizeF size, double pixelRatio);
    Task<void> detachTexture();
    Task<void> show(ShowcaseRenderState state);

    Task<void> loadDevice(ShowcaseDeviceAsset asset);
    Task<void> loadBackdrop(ShowcaseBackdropAsset asset);
    Task<void> setProps(std::vector<ShowcasePropModel> models);

    Task<void> setScreenTexture(QImage image, std::optional<ShowcaseIconSlots> iconSlots = std::nullopt,
                                ShowcaseScreenSlot slot = ShowcaseScreenSlot::main,
                                std::optional<QImage> wallpaper = std::nullopt);
    Task<void> setIconTexture(QImage image);
    Task<void> setScreenPixels(QByteArray rgba, int width, int height, ShowcaseScreenSlot slot);
    Task<void> setBackdrop(uint32_t color);
    Task<void> setBackdropFill(std::optional<QImage> image);
    Task<void> setFinish(ShowcaseFinish finish);
    Task<void> setEnvironment(ShowcaseEnvironment environment);
    Task<void> setEnvironmentBackground(std::optional<QByteArray> sky);
    Task<void> setKeyLight(ShowcaseKeyLight keyLight);
    Task<void> setAccentLights(std::vector<ShowcaseAccentLight> lights);
    Task<void> setColorGrade(ShowcaseGrade grade);
    // offset: physical pixels of the live texture from its top-left corner.
    Task<std::optional<ShowcasePick>> pick(QPointF offset);

    // Pauses live rendering for the capture and resumes it afterwards, also when it fails.
    Task<QByteArray> renderFrame(ShowcaseRenderState state, QSize size);
    // An enhanced export frame (see ShowcaseBackend), on the same chain and with the same pause.
    Task<QByteArray> renderEnhancedFrame(ShowcaseRenderState state, QSize size);
    // One capture per sub-pixel offset (pixels, x right, y up), in order, on the same chain and
    // with the same pause as renderFrame.
    Task<std::vector<QByteArray>> renderJitteredFrames(ShowcaseRenderState state, QSize size,
                                                       std::vector<QPointF> offsets);
    // After the last frame of an export: its capture target and frame memory go back. Nothing
    // happens when the renderer never started or was disposed.
    Task<void> endExport();
    void setExportFrameHeight(int height);

    // Closing the last document: releases the scene on the scene chain and raises released.
    // Does nothing (and creates nothing) when no renderer exists; returns without waiting.
    static void releaseDocumentResources();
    // Another project replaced the open one: the same, but the device and backdrop stay.
    static void releaseProjectResources();
    // At quit: disposes the renderer once when one exists; failures are logged, never thrown.
    static Task<void> disposeIfStarted();

    const ValueNotifier<int>& released() const { return _released; }
    // Notes `applier` as the one whose scene the renderer holds from now on; true when another
    // sent it last. Every driver keeps what it last sent, so one that finds another's scene here
    // sends all of its own again.
    bool claimScene(const void* applier) { return std::exchange(_sceneApplier, applier) != applier; }
    std::optional<int> liveTextureId() const { return _liveTextureId; }
    QImage liveImage() const { return _disposed ? QImage() : _backend->liveImage(); }

  private:
    template <typename T>
    struct Captured;
    template <typename T>
    static Task<Captured<T>> capture(Task<T> task);

    ShowcaseBackend& ready();
    void beginFlight();
    void endFlight();

    template <typename T, typename Op>
    Task<T> run(Op op);
    template <typename T, typename Op>
    Task<T> chained(std::shared_ptr<OneShotGate>& chain, Op op);
    template <typename T, typename Op>
    Task<T> chainStep(std::shared_ptr<OneShotGate>& chain, ShowcaseBackend& backend, Op op);

    Task<int> attachNow(ShowcaseBackend& backend, QSizeF size, double pixelRatio);
    Task<void> detachNow(ShowcaseBackend& backend);
    Task<void> showNow(ShowcaseBackend& backend, ShowcaseRenderState state);
    Task<QByteArray> captureNow(ShowcaseBackend& backend, ShowcaseRenderState state, QSize size, bool enhanced);
    Task<std::vector<QByteArray>> captureJitteredNow(ShowcaseBackend& backend, ShowcaseRenderState state, QSize size,
                                                     std::vector<QPointF> offsets);
    Task<void> syncLiveMaxCoc(ShowcaseBackend& backend);
    using Release = Task<void> (ShowcaseBackend::*)();
    static void releaseIfStarted(Release release, const char* what);
    Task<void> releaseNow(Release release, const char* what);
    Task<void> disposeOnce();
    Task<void> dispose();

    std::unique_ptr<ShowcaseBackend> _backend;
    ValueNotifier<int> _released{0};
    const void* _sceneApplier = nullptr;
    std::optional<ShowcaseRendererAvailability> _availability{};
    std::shared_ptr<OneShotGate> _probing{};
    std::optional<int> _liveTextureId{};
    std::optional<double> _liveHeight{};
    std::optional<int> _exportFrameHeight{};
    std::optional<int> _lastMaxCoc{};
    bool _shown = false;
    bool _disposed = false;
    std::shared_ptr<OneShotGate> _disposal{};
    std::exception_ptr _disposeError{};
    int _inFlight = 0;
    std::shared_ptr<OneShotGate> _allLanded = OneShotGate::opened();
    std::shared_ptr<OneShotGate> _sceneChain = OneShotGate::opened();
    // Pictures are made ready on workers: their uploads land in call order beside the scene chain.
    std::shared_ptr<OneShotGate> _pictureChain = OneShotGate::opened();
    std::shared_ptr<OneShotGate> _textureChain = OneShotGate::opened();
    std::shared_ptr<OneShotGate> _frameChain = OneShotGate::opened();
};

}  // namespace vd
