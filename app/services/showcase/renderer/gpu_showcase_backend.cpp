#include "services/showcase/renderer/gpu_showcase_backend.h"

#include "framework/assets/asset_paths.h"
#include "framework/async/serial_queue.h"
#include "framework/logging/log.h"
#include "services/showcase/renderer/showcase_backdrop_surround.h"
#include "services/showcase/renderer/showcase_capture_retry.h"
#include "services/showcase/renderer/showcase_frame_stats.h"
#include "services/showcase/renderer/showcase_jitter.h"
#include "services/showcase/renderer/showcase_laptop_deck.h"
#include "services/showcase/renderer/showcase_model.h"
#include "services/showcase/renderer/showcase_render_math.h"
#include "services/showcase/renderer/showcase_screen_material.h"
#include "services/showcase/renderer/showcase_viewer.h"

#include <filament/Camera.h>
#include <filament/ColorGrading.h>
#include <filament/Engine.h>
#include <filament/IndirectLight.h>
#include <filament/LightManager.h>
#include <filament/Material.h>
#include <filament/MaterialInstance.h>
#include <filament/RenderableManager.h>
#include <filament/Scene.h>
#include <filament/Skybox.h>
#include <filament/Texture.h>
#include <filament/TransformManager.h>
#include <filament/View.h>
#include <math/mat4.h>
#include <utils/EntityManager.h>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

constexpr int kFrameIntervalMs = 16;
// How often the loop asks whether the frame on its way has arrived.
constexpr int kFramePollMs = 4;
constexpr int kFirstFrameWaitMs = 3000;
constexpr int kMaxTextureEdge = 16384;
constexpr uint8_t kDepthOfFieldRings = 17;

GpuShowcaseBackend*& startedBackend() {
    static GpuShowcaseBackend* backend = nullptr;
    return backend;
}

filament::math::float3 linearColor(uint32_t argb) {
    const glm::dvec3 c = showcaseLinearRgb(argb);
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

filament::LightManager::ShadowOptions showcaseShadowOptions() {
    filament::LightManager::ShadowOptions options;
    options.mapSize = 2048;
    options.shadowCascades = 1;
    options.cascadeSplitPositions[0] = 0.125f;
    options.cascadeSplitPositions[1] = 0.25f;
    options.cascadeSplitPositions[2] = 0.5f;
    options.constantBias = 0.001f;
    options.normalBias = 1.0f;
    options.shadowFar = 0.0f;
    options.shadowNearHint = 1.0f;
    options.shadowFarHint = 100.0f;
    options.stable = false;
    options.polygonOffsetConstant = 0.5f;
    options.polygonOffsetSlope = 2.0f;
    options.screenSpaceContactShadows = true;
    options.stepCount = 16;
    options.maxShadowDistance = 0.05f;
    return options;
}

// Where a capture's pixels are made opaque and packed for the caller.
SerialQueue& packingThread() {
    static SerialQueue queue;
    return queue;
}

int whole(double pixels) {
    return static_cast<int>(std::ceil(pixels));
}

// The frame's rows, tightly packed, fully opaque.
QByteArray opaqueRgba(const QImage& frame) {
    const qsizetype rowBytes = static_cast<qsizetype>(frame.width()) * 4;
    QByteArray rgba(rowBytes * frame.height(), Qt::Uninitialized);
    for (int y = 0; y < frame.height(); ++y) {
        char* row = rgba.data() + rowBytes * y;
        std::copy_n(reinterpret_cast<const char*>(frame.constScanLine(y)), rowBytes, row);
        for (qsizetype x = 3; x < rowBytes; x += 4) row[x] = static_cast<char>(0xFF);
    }
    return rgba;
}

}  // namespace

std::function<void()>& debugShowcaseStopFrameLoop() {
    static std::function<void()> stop = [] {
        if (GpuShowcaseBackend* backend = startedBackend()) backend->stopFrameLoop();
    };
    return stop;
}

// Stopping leaves the timer running while a frame is on its way: it stops once the frame has landed.
GpuShowcaseBackend::GpuShowcaseBackend()
    : _loop([this] { _frameLoop.start(); },
            [this] {
                if (!liveFrameOnItsWay()) _frameLoop.stop();
            }) {
    _frameLoop.setTimerType(Qt::PreciseTimer);
    _frameLoop.setInterval(kFramePollMs);
    QObject::connect(&_frameLoop, &QTimer::timeout, [this] { drawFrame(); });
}

GpuShowcaseBackend::~GpuShowcaseBackend() {
    teardown();
}

ShowcaseViewer& GpuShowcaseBackend::viewer() {
    if (!_viewer) throw std::logic_error("Showcase backend not started");
    return *_viewer;
}

Task<ShowcaseRendererAvailability> GpuShowcaseBackend::probe() {
    if (_viewer) co_return ShowcaseAvailable{};
    try {
        Task<std::unique_ptr<ShowcaseViewer>> starting = ShowcaseViewer::create();
        _viewer = co_await starting;
        setupView();
        addKeyLight();
        _models = std::make_unique<ShowcaseModelLoader>(_viewer->engine());
        _screens = std::make_unique<ShowcaseScreenMaterial>(
            _viewer->engine(), assetPath(QStringLiteral("appicon_showcase/materials/screen.filamat")));
    } catch (...) {
        _screens.reset();
        _models.reset();
        _viewer.reset();
        _keyLight = 0;
        throw;
    }
    startedBackend() = this;
    co_return ShowcaseAvailable{};
}

void GpuShowcaseBackend::setupView() {
    filament::View& view = _viewer->view();
    view.setBlendMode(filament::View::BlendMode::OPAQUE);
    view.setPostProcessingEnabled(true);
    filament::View::TemporalAntiAliasingOptions taa;
    taa.enabled = true;
    view.setTemporalAntiAliasingOptions(taa);
    view.setAntiAliasing(filament::View::AntiAliasing::NONE);
    // Post-processing without MSAA gives corrupt 64x64 tiles on Mesa's software GL.
    view.setSampleCount(2);
    filament::View::BloomOptions bloom;
    bloom.enabled = true;
    bloom.strength = 0.08f;
    view.setBloomOptions(bloom);
    filament::View::AmbientOcclusionOptions ao;
    ao.enabled = true;
    ao.radius = 0.3f;
    ao.power = 1.0f;
    // Half a centimetre: with less, the long flat backdrop occludes itself at grazing views and a
    // wide lens shows it darker than the surround that carries it on.
    ao.bias = 0.005f;
    ao.resolution = 0.5f;
    ao.intensity = 1.0f;
    ao.quality = filament::View::QualityLevel::LOW;
    ao.lowPassFilter = filament::View::QualityLevel::MEDIUM;
    ao.upsampling = filament::View::QualityLevel::LOW;
    ao.minHorizonAngleRad = 0.0f;
    ao.ssct.enabled = false;
    view.setAmbientOcclusionOptions(ao);
    view.setShadowingEnabled(true);
    view.setShadowType(filament::View::ShadowType::PCF);
    filament::View::DepthOfFieldOptions dof;
    dof.enabled = true;
    dof.foregroundRingCount = kDepthOfFieldRings;
    dof.backgroundRingCount = kDepthOfFieldRings;
    dof.fastGatherRingCount = kDepthOfFieldRings;
    view.setDepthOfFieldOptions(dof);
    applyGrade(view, _grade);
    _viewer->camera().setExposure(16.0f, static_cast<float>(showcaseShutterSeconds(16.0)),
                                  static_cast<float>(kShowcaseIso));
    // The backdrop colour shows where no model is; black until the first setBackdrop.
    _solidBackground = filament::Skybox::Builder().color({0, 0, 0, 1}).build(_viewer->engine());
    _viewer->scene().setSkybox(_solidBackground);
}

void GpuShowcaseBackend::addKeyLight() {
    const ShowcaseKeyLight key = ShowcaseKeyLight::fallback();
    utils::Entity light = utils::EntityManager::get().create();
    const glm::dvec3 direction = glm::normalize(key.direction);
    filament::LightManager::Builder(filament::LightManager::Type::SUN)
        .direction({static_cast<float>(direction.x), static_cast<float>(direction.y), static_cast<float>(direction.z)})
        .color(linearColor(key.color))
        .intensity(static_cast<float>(key.intensity))
        .sunAngularRadius(static_cast<float>(showcaseSunRadius(key.softness)))
        .castShadows(true)
        .shadowOptions(showcaseShadowOptions())
        .build(_viewer->engine(), light);
    _viewer->scene().addEntity(light);
    _keyLight = light.getId();
}

void GpuShowcaseBackend::newFirstFrameWaiter() {
    _firstFrame->open();
    _firstFrame = std::make_shared<OneShotGate>();
}

Task<int> GpuShowcaseBackend::attachTexture(QSizeF size) {
    ShowcaseViewer& v = viewer();
    const int width = whole(size.width());
    const int height = whole(size.height());
    if (width < 1 || height < 1 || width > kMaxTextureEdge || height > kMaxTextureEdge)
        throw std::runtime_error("Showcase texture could not be created");
    v.attach(width, height);
    _liveTextureId = _nextTextureId++;
    newFirstFrameWaiter();
    if (_lastState) applyLens(v.camera(), *_lastState, liveAspect());
    co_return *_liveTextureId;
}

Task<int> GpuShowcaseBackend::resizeTexture(QSizeF size) {
    ShowcaseViewer& v = viewer();
    if (!_liveTextureId) throw std::logic_error("Showcase texture not attached");
    if (whole(size.width()) == v.width() && whole(size.height()) == v.height()) co_return *_liveTextureId;
    // A new swap chain of the new size: its id is new too.
    const int id = co_await attachTexture(size);
    co_await renderLive();
    co_return id;
}

Task<void> GpuShowcaseBackend::detachTexture() {
    if (!_viewer || !_liveTextureId) {
        _loop.goIdle();
        co_return;
    }
    _liveTextureId.reset();
    _loop.goIdle();
    _viewer->detach();
    _liveImage = QImage();
}

Task<void> GpuShowcaseBackend::renderLive() {
    if (!_liveTextureId || _loop.paused()) co_return;
    _loop.renderLive(true);
    if (_firstFrame->isOpen()) co_return;
    std::shared_ptr<OneShotGate> firstFrame = _firstFrame;
    giveUpOnFirstFrame(firstFrame);
    co_await *firstFrame;
}

// A first frame that never comes does not fail the change; one the GL thread is still drawing
// (its shaders are compiled with it, seconds on a busy machine) is waited for.
void GpuShowcaseBackend::giveUpOnFirstFrame(std::shared_ptr<OneShotGate> firstFrame) {
    QTimer::singleShot(kFirstFrameWaitMs, &_frameLoop, [this, firstFrame] {
        if (liveFrameOnItsWay() && !firstFrame->isOpen())
            giveUpOnFirstFrame(firstFrame);
        else
            firstFrame->open();
    });
}

void GpuShowcaseBackend::setLivePaused(bool paused) {
    _loop.setPaused(paused, _liveTextureId.has_value());
}

Task<void> GpuShowcaseBackend::setLiveMaxCoc(int limit) {
    _liveMaxCoc = std::clamp(limit, 0, 32);
    if (_lastState) syncDof(viewer().view(), *_lastState, true);
    co_return;
}

// The GL thread draws a frame while the UI thread goes on: each tick collects the frame on its
// way once it has landed, then starts the next while the loop renders, at most one a frame interval.
void GpuShowcaseBackend::drawFrame() {
    if (!_viewer || !_viewer->attached()) return;
    try {
        if (_viewer->liveFrameOnItsWay()) {
            QImage frame = _viewer->takeLiveFrame();
            if (frame.isNull()) return;
            _liveImage = std::move(frame);
            onFrame();
        }
        if (!_loop.rendering()) {
            _frameLoop.stop();
            return;
        }
        if (_frameStart.isValid() && _frameStart.elapsed() < kFrameIntervalMs) return;
        if (_viewer->startLiveFrame()) _frameStart.restart();
    } catch (const std::exception& error) {
        logDebug("[showcase]", std::string("live frame failed - ") + error.what());
        _loop.goIdle();
    }
}

bool GpuShowcaseBackend::liveFrameOnItsWay() const {
    return _viewer && _viewer->liveFrameOnItsWay();
}

void GpuShowcaseBackend::onFrame() {
    _loop.frameDrawn();
    if (!_firstFrame->isOpen()) _firstFrame->open();
    if (!ShowcaseSpikeStats::enabled) return;
    if (_frameClock.isValid())
        ShowcaseSpikeStats::instance().addFrame(std::chrono::microseconds(_frameClock.nsecsElapsed() / 1000));
    _frameClock.restart();
}

Task<QByteArray> GpuShowcaseBackend::renderFrame(ShowcaseRenderState state, QSize size) {
    Task<std::vector<QByteArray>> capturing = captureFrames(std::move(state), size, {});
    std::vector<QByteArray> frames = co_await capturing;
    co_return std::move(frames.front());
}

Task<QByteArray> GpuShowcaseBackend::renderEnhancedFrame(ShowcaseRenderState state, QSize size) {
    Task<std::vector<QByteArray>> capturing = captureFrames(std::move(state), size, {}, false);
    std::vector<QByteArray> frames = co_await capturing;
    co_return std::move(frames.front());
}

Task<std::vector<QByteArray>> GpuShowcaseBackend::renderJitteredFrames(ShowcaseRenderState state, QSize size,
                                                                       std::vector<QPointF> offsets) {
    if (offsets.empty()) throw std::invalid_argument("Expected sub-pixel offsets");
    for (const QPointF& offset : offsets)
        if (!std::isfinite(offset.x()) || !std::isfinite(offset.y()) || std::abs(offset.x()) > 1 ||
            std::abs(offset.y()) > 1)
            throw std::invalid_argument("Sub-pixel offsets must lie within one pixel");
    Task<std::vector<QByteArray>> capturing = captureFrames(std::move(state), size, std::move(offsets));
    co_return co_await capturing;
}

Task<void> GpuShowcaseBackend::endExport() {
    if (!_viewer) co_return;
    Task<void> ending = _viewer->endExport();
    co_await ending;
}

void GpuShowcaseBackend::poseForExport(const ShowcaseRenderState& state, QSize size, std::optional<QPointF> offset) {
    ShowcaseViewer& v = viewer();
    if (_device) setRootTransform(*_device, state.devicePose);
    applyFold(state);
    applyIcon(state);
    applyProps(state);
    filament::Camera& camera = v.camera();
    applyCamera(camera, state, static_cast<double>(size.width()) / static_cast<double>(size.height()));
    syncDof(v.view(), state, false);
    if (!offset) return;
    const glm::dmat4 t = showcaseJitterTranslation(*offset, size);
    filament::math::mat4 shift;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) shift[c][r] = t[c][r];
    camera.setCustomProjection(shift * camera.getProjectionMatrix(), camera.getCullingProjectionMatrix(),
                               kShowcaseNearM, kShowcaseFarM);
}

void GpuShowcaseBackend::poseLive(const ShowcaseRenderState* fallback) {
    ShowcaseViewer& v = viewer();
    // What is shown live now: a scene change that landed during the export counts.
    const ShowcaseRenderState& shown = _lastState ? *_lastState : *fallback;
    if (_lastState) {
        if (_device) setRootTransform(*_device, shown.devicePose);
        applyFold(shown);
        applyIcon(shown);
        applyProps(shown);
    }
    _lastState = shown;
    applyCamera(v.camera(), shown, liveAspect());
    syncDof(v.view(), shown, true);
}

Task<std::vector<QByteArray>> GpuShowcaseBackend::captureFrames(ShowcaseRenderState state, QSize size,
                                                                std::vector<QPointF> offsets, bool dithered) {
    viewer();
    if (size.width() < 1 || size.height() < 1 || size.width() > kMaxTextureEdge || size.height() > kMaxTextureEdge)
        throw std::invalid_argument("Showcase frame size out of range");
    const int count = offsets.empty() ? 1 : static_cast<int>(offsets.size());
    std::vector<QByteArray> captures;
    captures.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::optional<QPointF> offset =
            offsets.empty() ? std::nullopt : std::optional<QPointF>(offsets[static_cast<size_t>(i)]);
        // Posed again at every attempt: a scene change may land while a busy GPU is waited for.
        Task<QImage> capturing = showcaseCaptureWithRetry(
            [this, &state, size, offset, dithered] { return captureOne(state, size, offset, dithered); },
            showcaseCaptureSleep());
        QImage frame = co_await capturing;
        Task<QByteArray> packing = packingThread().run([frame = std::move(frame)] { return opaqueRgba(frame); });
        captures.push_back(co_await packing);
    }
    co_return captures;
}

Task<QImage> GpuShowcaseBackend::captureOne(const ShowcaseRenderState& state, QSize size, std::optional<QPointF> offset,
                                            bool dithered) {
    std::shared_ptr<ShowcaseViewer::PendingExport> pending = beginCapture(state, size, offset, dithered);
    Task<QImage> arriving = viewer().awaitExport(std::move(pending));
    co_return co_await arriving;
}

std::shared_ptr<ShowcaseViewer::PendingExport> GpuShowcaseBackend::beginCapture(const ShowcaseRenderState& state,
                                                                                QSize size,
                                                                                std::optional<QPointF> offset,
                                                                                bool dithered) {
    ShowcaseViewer& v = viewer();
    // The export shares the live scene: what was shown live goes back as soon as the frame is
    // drawn, also when it fails, so the viewport and picking never keep an export frame's pose
    // while the GL thread draws it.
    filament::View& view = v.view();
    // Finished frames take FXAA: temporal anti-aliasing would blend in the live view's history
    // and add a jitter of its own on top of the offsets. Their ambient occlusion is computed at
    // full resolution and high quality, which the live view cannot afford.
    const filament::View::TemporalAntiAliasingOptions liveTaa = view.getTemporalAntiAliasingOptions();
    const filament::View::AntiAliasing liveAa = view.getAntiAliasing();
    const filament::View::AmbientOcclusionOptions liveAo = view.getAmbientOcclusionOptions();
    filament::View::TemporalAntiAliasingOptions noTaa = liveTaa;
    noTaa.enabled = false;
    view.setTemporalAntiAliasingOptions(noTaa);
    view.setAntiAliasing(filament::View::AntiAliasing::FXAA);
    filament::View::AmbientOcclusionOptions exportAo = liveAo;
    exportAo.resolution = 1.0f;
    exportAo.quality = filament::View::QualityLevel::HIGH;
    view.setAmbientOcclusionOptions(exportAo);
    // The live view dithers its colours with a pattern that changes every frame. An enhanced
    // frame leaves it out: measured against eight jittered captures averaged in linear light,
    // one undithered capture has edges as smooth (the noise was what set the two apart) at an
    // eighth of the cost.
    const filament::View::Dithering liveDithering = view.getDithering();
    if (!dithered) view.setDithering(filament::View::Dithering::NONE);
    std::shared_ptr<ShowcaseViewer::PendingExport> pending;
    std::exception_ptr error;
    try {
        poseForExport(state, size, offset);
        pending = v.beginExport(size.width(), size.height());
    } catch (...) {
        error = std::current_exception();
    }
    view.setTemporalAntiAliasingOptions(liveTaa);
    view.setAntiAliasing(liveAa);
    view.setAmbientOcclusionOptions(liveAo);
    view.setDithering(liveDithering);
    poseLive(&state);
    if (error) std::rethrow_exception(error);
    return pending;
}

Task<void> GpuShowcaseBackend::releaseDocumentResources() {
    if (!_viewer) co_return;
    forgetDevice();
    forgetBackdrop();
    releaseProjectScene();
}

// The log says what stayed and how much the scene holds, so that a day of opened projects shows
// whether either grows.
Task<void> GpuShowcaseBackend::releaseProjectResources() {
    if (!_viewer) co_return;
    releaseProjectScene();
    const std::string device = _deviceAsset ? "the device " + _deviceAsset->id : "no device";
    const std::string backdrop = _backdropAsset ? "the backdrop " + _backdropAsset->id : "no backdrop";
    logDebug("[showcase]", "released the replaced project's scene, keeping " + device + " and " + backdrop + "; " +
                               std::to_string(_modelsLoaded) + " models loaded so far, " +
                               std::to_string(sceneObjectCount()) + " scene objects held");
}

size_t GpuShowcaseBackend::sceneObjectCount() const {
    size_t count = 0;
    for (const ShowcaseModel* model : {_device.get(), _backdrop.get()})
        if (model) count += model->entities().size();
    for (const auto& prop : _props)
        if (prop) count += prop->entities().size();
    for (const ScreenSlotState& slot : _slots) count += (slot.screen != nullptr) + (slot.wallpaper != nullptr);
    for (const filament::Texture* texture : {_iconTexture, _fillTexture, _iblTexture, _skyTexture})
        count += texture != nullptr;
    return count;
}

void GpuShowcaseBackend::releaseProjectScene() {
    _props.clear();
    _screens->resetScreens();
    if (_deck) {
        _deck->bindScreen(_screens->placeholder());
        _deck->bindIcon(_screens->placeholder(), 0);
    }
    for (ScreenSlotState& slot : _slots) {
        destroyTexture(slot.screen);
        destroyTexture(slot.wallpaper);
        slot = {};
    }
    destroyTexture(_iconTexture);
    _iconPad = 0;
    dropFillTexture();
    clearSky();
    if (_backdrop && !_backdrop->inScene()) _backdrop->addTo(_viewer->scene());
    showSurround();
    _solidBackground->setColor({0, 0, 0, 1});
    _lastState.reset();
    handOver();
}

Task<void> GpuShowcaseBackend::dispose() {
    teardown();
    co_return;
}

void GpuShowcaseBackend::teardown() {
    _frameLoop.stop();
    _loop.goIdle();
    _liveTextureId.reset();
    _liveImage = QImage();
    _lastState.reset();
    if (_viewer) {
        forgetDevice();
        forgetBackdrop();
        _props.clear();
        for (ScreenSlotState& slot : _slots) {
            destroyTexture(slot.screen);
            destroyTexture(slot.wallpaper);
            slot = {};
        }
        destroyTexture(_iconTexture);
        dropFillTexture();
        _surround.reset();
        filament::Engine& engine = _viewer->engine();
        if (_fillInstance) engine.destroy(_fillInstance);
        if (_fillMaterial) engine.destroy(_fillMaterial);
        _fillInstance = nullptr;
        _fillMaterial = nullptr;
        _viewer->scene().setSkybox(nullptr);
        _viewer->scene().setIndirectLight(nullptr);
        if (_sky) engine.destroy(_sky);
        destroyTexture(_skyTexture);
        if (_solidBackground) engine.destroy(_solidBackground);
        if (_indirectLight) engine.destroy(_indirectLight);
        destroyTexture(_iblTexture);
        _sky = nullptr;
        _solidBackground = nullptr;
        _indirectLight = nullptr;
        _environmentId.reset();
        for (utils::Entity light : _accentLights) {
            _viewer->scene().remove(light);
            engine.destroy(light);
            utils::EntityManager::get().destroy(light);
        }
        _accentLights.clear();
    }
    _screens.reset();
    _models.reset();
    if (_viewer) {
        if (_keyLight) {
            utils::Entity light = utils::Entity::import(static_cast<int>(_keyLight));
            _viewer->engine().destroy(light);
            utils::EntityManager::get().destroy(light);
        }
        _viewer->view().setColorGrading(nullptr);
        if (_liveGrading) _viewer->engine().destroy(_liveGrading);
    }
    _liveGrading = nullptr;
    _grade = {};
    _liveDof.reset();
    _liveMaxCoc = 0;
    _keyLight = 0;
    _viewer.reset();
    if (startedBackend() == this) startedBackend() = nullptr;
}

void GpuShowcaseBackend::destroyTexture(filament::Texture*& texture) {
    if (texture && _viewer) {
        _viewer->engine().destroy(texture);
        handOver();
    }
    texture = nullptr;
}

// A destroyed object keeps its driver handles until the GL thread has run the command that
// destroys it, and the GL thread gets commands with a frame. Without frames (no live view, or a
// loop gone idle) everything destroyed since would hold its handles, and the driver's fixed pool
// of them runs out: scenes reloaded two hundred times without a frame ended the process. So what
// is destroyed goes on at once. Sending waits for nothing unless the command buffer is full.
void GpuShowcaseBackend::handOver() {
    if (_viewer) _viewer->sendCommands();
}

std::unique_ptr<ShowcaseBackend> createShowcaseBackend() {
    return std::make_unique<GpuShowcaseBackend>();
}

}  // namespace vd
