#include "services/showcase/renderer/showcase_viewer.h"

#include "services/showcase/renderer/showcase_capture_retry.h"

#include <backend/PixelBufferDescriptor.h>
#include <filament/Camera.h>
#include <filament/Engine.h>
#include <filament/Renderer.h>
#include <filament/Scene.h>
#include <filament/SwapChain.h>
#include <filament/View.h>
#include <filament/Viewport.h>
#include <utils/EntityManager.h>

#include <X11/Xlib.h>

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace vd {
namespace {

// The engine may refuse a frame while earlier ones are in flight; a flush makes room.
constexpr int kMaxFrameAttempts = 50;
constexpr int kMaxReadBackFlushes = 50;

struct ReadBack {
    ReadBack(QImage target, int width, int height)
        : image(target.size() == QSize(width, height) && target.format() == QImage::Format_RGBA8888 &&
                        target.isDetached()
                    ? std::move(target)
                    : QImage(width, height, QImage::Format_RGBA8888)) {}
    QImage image;
    std::atomic<bool> delivered{false};
};

}  // namespace

bool showcaseDisplayAvailable() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

std::unique_ptr<ShowcaseViewer> ShowcaseViewer::create() {
    if (!showcaseDisplayAvailable()) throw std::runtime_error("no X display for the OpenGL renderer");
    return std::unique_ptr<ShowcaseViewer>(new ShowcaseViewer());
}

ShowcaseViewer::ShowcaseViewer() {
    _engine = filament::Engine::create(filament::Engine::Backend::OPENGL);
    if (!_engine) throw std::runtime_error("the OpenGL renderer did not start");
    _renderer = _engine->createRenderer();
    _scene = _engine->createScene();
    _view = _engine->createView();
    _cameraEntity = utils::EntityManager::get().create();
    _camera = _engine->createCamera(_cameraEntity);
    _view->setScene(_scene);
    _view->setCamera(_camera);
    // Opaque frames: the viewport shows them as they are.
    filament::Renderer::ClearOptions clear;
    clear.clearColor = {0, 0, 0, 1};
    clear.clear = true;
    _renderer->setClearOptions(clear);
}

ShowcaseViewer::~ShowcaseViewer() {
    detach();
    releaseExportTarget();
    _engine->destroyCameraComponent(_cameraEntity);
    utils::EntityManager::get().destroy(_cameraEntity);
    _engine->destroy(_view);
    _engine->destroy(_scene);
    _engine->destroy(_renderer);
    filament::Engine::destroy(&_engine);
}

void ShowcaseViewer::attach(int width, int height) {
    detach();
    _swapChain = _engine->createSwapChain(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                          filament::SwapChain::CONFIG_READABLE);
    if (!_swapChain) throw std::runtime_error("Showcase texture could not be created");
    _width = width;
    _height = height;
    _view->setViewport({0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)});
}

void ShowcaseViewer::detach() {
    if (!_swapChain) return;
    _engine->flushAndWait();
    _engine->destroy(_swapChain);
    _swapChain = nullptr;
    _liveBuffers = {};
    _width = 0;
    _height = 0;
}

QImage ShowcaseViewer::renderLive() {
    if (!_swapChain) return {};
    QImage target;
    for (QImage& spare : _liveBuffers) {
        if (!spare.isNull() && spare.isDetached() && spare.size() == QSize(_width, _height)) {
            target = std::move(spare);
            spare = QImage();
            break;
        }
    }
    if (!beginFrame(_swapChain, kMaxFrameAttempts)) throw std::runtime_error("the renderer kept refusing the frame");
    QImage frame = readFrame(_width, _height, std::move(target));
    // The older of the two is let go: a buffer still held elsewhere is never written again.
    _liveBuffers[1] = std::move(_liveBuffers[0]);
    _liveBuffers[0] = frame;
    return frame;
}

QImage ShowcaseViewer::captureExport(int width, int height) {
    if (_exportChain && _exportSize != QSize(width, height)) releaseExportTarget();
    if (!_exportChain) {
        _exportChain = _engine->createSwapChain(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                                filament::SwapChain::CONFIG_READABLE);
        if (!_exportChain) throw std::runtime_error("the off-screen frame could not be created");
        _exportSize = QSize(width, height);
        ++_exportTargetsMade;
    }
    _view->setViewport({0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)});
    std::exception_ptr error;
    QImage frame;
    try {
        if (!beginFrame(_exportChain, 1)) throw ShowcaseGpuBusy();
        frame = readFrame(width, height);
    } catch (...) {
        error = std::current_exception();
    }
    if (_swapChain) _view->setViewport({0, 0, static_cast<uint32_t>(_width), static_cast<uint32_t>(_height)});
    if (error) std::rethrow_exception(error);
    return frame;
}

void ShowcaseViewer::releaseExportTarget() {
    if (!_exportChain) return;
    _engine->flushAndWait();
    _engine->destroy(_exportChain);
    _exportChain = nullptr;
    _exportSize = {};
}

bool ShowcaseViewer::beginFrame(filament::SwapChain* swapChain, int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (_renderer->beginFrame(swapChain)) return true;
        _engine->flushAndWait();
    }
    return false;
}

QImage ShowcaseViewer::readFrame(int width, int height, QImage target) {
    _renderer->render(_view);
    // The callback owns a share of the buffer, so a read-back that outlives a failed wait
    // still has somewhere to write.
    auto readBack = std::make_shared<ReadBack>(std::move(target), width, height);
    filament::backend::PixelBufferDescriptor pixels(
        readBack->image.bits(), static_cast<size_t>(readBack->image.sizeInBytes()),
        filament::backend::PixelDataFormat::RGBA, filament::backend::PixelDataType::UBYTE,
        [](void*, size_t, void* user) {
            auto* owner = static_cast<std::shared_ptr<ReadBack>*>(user);
            (*owner)->delivered = true;
            delete owner;
        },
        new std::shared_ptr<ReadBack>(readBack));
    _renderer->readPixels(0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height), std::move(pixels));
    _renderer->endFrame();
    for (int flush = 0; flush < kMaxReadBackFlushes && !readBack->delivered; ++flush) _engine->flushAndWait();
    if (!readBack->delivered) throw std::runtime_error("the frame's pixels never arrived");
    return readBack->image;
}

}  // namespace vd
