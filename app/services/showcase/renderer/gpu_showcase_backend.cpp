#include "services/showcase/renderer/gpu_showcase_backend.h"

#include "framework/assets/asset_paths.h"
#include "framework/logging/log.h"
#include "services/showcase/renderer/showcase_frame_stats.h"
#include "services/showcase/renderer/showcase_model.h"
#include "services/showcase/renderer/showcase_screen_material.h"
#include "services/showcase/renderer/showcase_viewer.h"

#include <filament/Camera.h>
#include <filament/ColorGrading.h>
#include <filament/Engine.h>
#include <filament/LightManager.h>
#include <filament/MaterialInstance.h>
#include <filament/RenderableManager.h>
#include <filament/Scene.h>
#include <filament/TransformManager.h>
#include <filament/View.h>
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
constexpr int kFirstFrameWaitMs = 3000;
constexpr int kMaxTextureEdge = 16384;
constexpr uint8_t kDepthOfFieldRings = 17;
constexpr double kExposureEv100 = 14.0;
constexpr double kNearM = 0.01;
constexpr double kFarM = 50.0;

GpuShowcaseBackend*& startedBackend() {
    static GpuShowcaseBackend* backend = nullptr;
    return backend;
}

double srgbToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

filament::math::float3 linearColor(uint32_t argb) {
    auto channel = [argb](int shift) {
        return static_cast<float>(srgbToLinear(static_cast<double>((argb >> shift) & 0xFFu) / 255.0));
    };
    return {channel(16), channel(8), channel(0)};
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

int whole(double pixels) {
    return static_cast<int>(std::ceil(pixels));
}

}  // namespace

std::function<void()>& debugShowcaseStopFrameLoop() {
    static std::function<void()> stop = [] {
        if (GpuShowcaseBackend* backend = startedBackend()) backend->stopFrameLoop();
    };
    return stop;
}

GpuShowcaseBackend::GpuShowcaseBackend() : _loop([this] { _frameLoop.start(); }, [this] { _frameLoop.stop(); }) {
    _frameLoop.setTimerType(Qt::PreciseTimer);
    _frameLoop.setInterval(kFrameIntervalMs);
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
        _viewer = ShowcaseViewer::create();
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
    ao.bias = 0.0005f;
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
    view.setColorGrading(filament::ColorGrading::Builder()
                             .toneMapping(filament::ColorGrading::ToneMapping::LINEAR)
                             .build(_viewer->engine()));
    _viewer->camera().setExposure(16.0f, static_cast<float>(256.0 / std::exp2(kExposureEv100)), 100.0f);
}

void GpuShowcaseBackend::addKeyLight() {
    const ShowcaseKeyLight key = ShowcaseKeyLight::fallback();
    utils::Entity light = utils::EntityManager::get().create();
    const glm::dvec3 direction = glm::normalize(key.direction);
    filament::LightManager::Builder(filament::LightManager::Type::SUN)
        .direction({static_cast<float>(direction.x), static_cast<float>(direction.y), static_cast<float>(direction.z)})
        .color(linearColor(key.color))
        .intensity(static_cast<float>(key.intensity))
        .sunAngularRadius(static_cast<float>(key.softness))
        .castShadows(true)
        .shadowOptions(showcaseShadowOptions())
        .build(_viewer->engine(), light);
    _viewer->scene().addEntity(light);
    _keyLight = light.getId();
}

void GpuShowcaseBackend::newFirstFrameWaiter() {
    _firstFrame->open();
    _firstFrame = std::make_shared<ShowcaseGate>();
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
    if (_lastState) applyCamera(*_lastState);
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
    std::shared_ptr<ShowcaseGate> firstFrame = _firstFrame;
    // A first frame that never comes does not fail the change.
    QTimer::singleShot(kFirstFrameWaitMs, [firstFrame] { firstFrame->open(); });
    co_await *firstFrame;
}

void GpuShowcaseBackend::setLivePaused(bool paused) {
    _loop.setPaused(paused, _liveTextureId.has_value());
}

Task<void> GpuShowcaseBackend::setLiveMaxCoc(int limit) {
    filament::View& view = viewer().view();
    _liveMaxCoc = std::clamp(limit, 0, 32);
    filament::View::DepthOfFieldOptions dof = view.getDepthOfFieldOptions();
    dof.maxForegroundCOC = static_cast<uint16_t>(_liveMaxCoc);
    dof.maxBackgroundCOC = static_cast<uint16_t>(_liveMaxCoc);
    view.setDepthOfFieldOptions(dof);
    co_return;
}

void GpuShowcaseBackend::drawFrame() {
    if (!_viewer || !_viewer->attached()) return;
    try {
        _liveImage = _viewer->renderLive();
    } catch (const std::exception& error) {
        logDebug("[showcase]", std::string("live frame failed - ") + error.what());
        _loop.goIdle();
        return;
    }
    onFrame();
}

void GpuShowcaseBackend::onFrame() {
    _loop.frameDrawn();
    if (!_firstFrame->isOpen()) _firstFrame->open();
    if (!ShowcaseSpikeStats::enabled) return;
    if (_frameClock.isValid())
        ShowcaseSpikeStats::instance().addFrame(std::chrono::microseconds(_frameClock.nsecsElapsed() / 1000));
    _frameClock.restart();
}

Task<void> GpuShowcaseBackend::apply(ShowcaseRenderState state) {
    viewer();
    _lastState = state;
    applyCamera(state);
    applyDevicePose(state);
    co_return;
}

void GpuShowcaseBackend::applyCamera(const ShowcaseRenderState& state) {
    filament::Camera& camera = _viewer->camera();
    const glm::dvec3 eye = state.camera.position;
    const glm::dvec3 target = state.camera.target;
    glm::dvec3 forward = target - eye;
    if (glm::length(forward) < 1e-9) forward = {0, 0, -1};
    forward = glm::normalize(forward);
    glm::dvec3 right = glm::cross(forward, glm::dvec3(0, 1, 0));
    if (glm::length(right) < 1e-9) right = {1, 0, 0};
    right = glm::normalize(right);
    const glm::dvec3 level = glm::cross(right, forward);
    const glm::dvec3 up = std::cos(state.camera.roll) * level + std::sin(state.camera.roll) * right;
    camera.lookAt({eye.x, eye.y, eye.z}, {target.x, target.y, target.z}, {up.x, up.y, up.z});
    const double aspect =
        _viewer->attached() ? static_cast<double>(_viewer->width()) / static_cast<double>(_viewer->height()) : 1.0;
    camera.setLensProjection(state.camera.focalLengthMm, aspect, kNearM, kFarM);
    camera.setFocusDistance(static_cast<float>(state.lens.focusDistanceM));
    // The exposure stays at EV 14 whatever the aperture, so the f-number only shapes the blur.
    const double fStop = std::max(state.lens.fStop, 0.5);
    camera.setExposure(static_cast<float>(fStop), static_cast<float>(fStop * fStop / std::exp2(kExposureEv100)),
                       100.0f);
    filament::View::DepthOfFieldOptions dof = _viewer->view().getDepthOfFieldOptions();
    dof.enabled = state.lens.dofScale > 0;
    dof.cocScale = static_cast<float>(std::max(state.lens.dofScale, 0.0));
    _viewer->view().setDepthOfFieldOptions(dof);
}

void GpuShowcaseBackend::applyDevicePose(const ShowcaseRenderState& state) {
    if (!_device) return;
    filament::TransformManager& transforms = _viewer->engine().getTransformManager();
    const glm::mat4 pose(state.devicePose);
    filament::math::mat4f matrix;
    std::copy_n(glm::value_ptr(pose), 16, &matrix[0][0]);
    transforms.setTransform(transforms.getInstance(_device->root()), matrix);
}

Task<void> GpuShowcaseBackend::loadDevice(ShowcaseDeviceAsset asset) {
    ShowcaseViewer& v = viewer();
    auto model = std::make_unique<ShowcaseModel>(*_models, asset.modelBytes);
    filament::RenderableManager& renderables = v.engine().getRenderableManager();
    auto bind = [&](const std::string& node, filament::MaterialInstance& screen) {
        for (utils::Entity entity : model->named(node)) {
            if (!renderables.hasComponent(entity)) continue;
            const auto instance = renderables.getInstance(entity);
            for (size_t i = 0; i < renderables.getPrimitiveCount(instance); ++i)
                renderables.setMaterialInstanceAt(instance, i, &screen);
        }
    };
    const std::vector<std::string> mainNodes =
        asset.screenNodes.empty() ? std::vector<std::string>{asset.screenNode} : asset.screenNodes;
    for (const std::string& node : mainNodes) bind(node, _screens->main());
    if (asset.outerScreenNode) bind(*asset.outerScreenNode, _screens->outer());
    model->addTo(v.scene());
    // The old model goes only once its successor is in the scene.
    std::unique_ptr<ShowcaseModel> previous = std::exchange(_device, std::move(model));
    previous.reset();
    if (_lastState) applyDevicePose(*_lastState);
    co_return;
}

Task<void> GpuShowcaseBackend::loadBackdrop(ShowcaseBackdropAsset asset) {
    ShowcaseViewer& v = viewer();
    auto model = std::make_unique<ShowcaseModel>(*_models, asset.modelBytes);
    model->addTo(v.scene());
    std::unique_ptr<ShowcaseModel> previous = std::exchange(_backdrop, std::move(model));
    previous.reset();
    co_return;
}

Task<void> GpuShowcaseBackend::setProps(std::vector<ShowcasePropModel> models) {
    ShowcaseViewer& v = viewer();
    std::vector<std::unique_ptr<ShowcaseModel>> props;
    for (const ShowcasePropModel& prop : models)
        props.push_back(std::make_unique<ShowcaseModel>(*_models, prop.modelBytes));
    for (const auto& prop : props) prop->addTo(v.scene());
    std::swap(_props, props);
    props.clear();
    co_return;
}

Task<QByteArray> GpuShowcaseBackend::renderFrame(ShowcaseRenderState state, QSize size) {
    ShowcaseViewer& v = viewer();
    if (size.width() < 1 || size.height() < 1 || size.width() > kMaxTextureEdge || size.height() > kMaxTextureEdge)
        throw std::invalid_argument("Showcase frame size out of range");
    _lastState = state;
    applyDevicePose(state);
    applyCamera(state);
    filament::Camera& camera = v.camera();
    camera.setLensProjection(state.camera.focalLengthMm,
                             static_cast<double>(size.width()) / static_cast<double>(size.height()), kNearM, kFarM);
    QImage frame = v.renderOffscreen(size.width(), size.height());
    applyCamera(state);
    QByteArray rgba(static_cast<qsizetype>(size.width()) * size.height() * 4, Qt::Uninitialized);
    const qsizetype rowBytes = static_cast<qsizetype>(size.width()) * 4;
    for (int y = 0; y < size.height(); ++y) {
        char* row = rgba.data() + rowBytes * y;
        std::copy_n(reinterpret_cast<const char*>(frame.constScanLine(y)), rowBytes, row);
        for (qsizetype x = 3; x < rowBytes; x += 4) row[x] = static_cast<char>(0xFF);
    }
    co_return rgba;
}

Task<void> GpuShowcaseBackend::releaseDocumentResources() {
    if (!_viewer) co_return;
    _device.reset();
    _backdrop.reset();
    _props.clear();
    _screens->resetScreens();
    _lastState.reset();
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
    _device.reset();
    _backdrop.reset();
    _props.clear();
    _screens.reset();
    _models.reset();
    if (_viewer) {
        if (_keyLight) {
            utils::Entity light = utils::Entity::import(static_cast<int>(_keyLight));
            _viewer->engine().destroy(light);
            utils::EntityManager::get().destroy(light);
        }
        if (const filament::ColorGrading* grading = _viewer->view().getColorGrading()) {
            _viewer->view().setColorGrading(nullptr);
            _viewer->engine().destroy(grading);
        }
    }
    _keyLight = 0;
    _viewer.reset();
    if (startedBackend() == this) startedBackend() = nullptr;
}

std::unique_ptr<ShowcaseBackend> createShowcaseBackend() {
    return std::make_unique<GpuShowcaseBackend>();
}

}  // namespace vd
