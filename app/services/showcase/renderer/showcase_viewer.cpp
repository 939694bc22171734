#include "services/showcase/renderer/showcase_viewer.h"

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
    QImage frame = renderInto(_swapChain, _width, _height, std::move(target));
    // The older of the two is let go: a buffer still held elsewhere is never written again.
    _liveBuffers[1] = std::move(_liveBuffers[0]);
    _liveBuffers[0] = frame;
    return frame;
}

QImage ShowcaseViewer::renderOffscreen(int width, int height) {
    return renderOffscreen(width, height, 1, [](int) {}).front();
}

std::vector<QImage> ShowcaseViewer::renderOffscreen(int width, int height, int count,
                                                    const std::function<void(int)>& prepare) {
    filament::SwapChain* swapChain = _engine->createSwapChain(
        static_cast<uint32_t>(width), static_cast<uint32_t>(height), filament::SwapChain::CONFIG_READABLE);
    if (!swapChain) throw std::runtime_error("the off-screen frame could not be created");
    _view->setViewport({0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)});
    std::vector<QImage> frames;
    frames.reserve(static_cast<size_t>(std::max(count, 0)));
    std::exception_ptr error;
    try {
        for (int i = 0; i < count; ++i) {
            prepare(i);
            frames.push_back(renderInto(swapChain, width, height));
        }
    } catch (...) {
        error = std::current_exception();
    }
    _engine->flushAndWait();
    _engine->destroy(swapChain);
    if (_swapChain) _view->setViewport({0, 0, static_cast<uint32_t>(_width), static_cast<uint32_t>(_height)});
    if (error) std::rethrow_exception(error);
    return frames;
}

QImage ShowcaseViewer::renderInto(filament::SwapChain* swapChain, int width, int height, QImage target) {
    bool begun = false;
    for (int attempt = 0; attempt < kMaxFrameAttempts && !begun; ++attempt) {
        begun = _renderer->beginFrame(swapChain);
        if (!begun) _engine->flushAndWait();
    }
    if (!begun) throw std::runtime_error("the renderer kept refusing the frame");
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
