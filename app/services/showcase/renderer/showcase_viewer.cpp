#include "services/showcase/renderer/showcase_viewer.h"

#include "services/showcase/renderer/showcase_capture_retry.h"
#include "services/showcase/renderer/showcase_engine_start.h"

#include <backend/PixelBufferDescriptor.h>
#include <filament/Camera.h>
#include <filament/Engine.h>
#include <filament/Fence.h>
#include <filament/Renderer.h>
#include <filament/Scene.h>
#include <filament/SwapChain.h>
#include <filament/View.h>
#include <filament/Viewport.h>
#include <utils/EntityManager.h>

#include <X11/Xlib.h>

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace vd {
namespace {

// The engine may refuse a frame while earlier ones are in flight; a flush makes room.
constexpr int kMaxFrameAttempts = 50;
constexpr int kMaxReadBackFlushes = 50;
// An export frame's pixels are asked for this often; a first frame, whose shaders are compiled with
// it, takes seconds on a software GL, and a busy machine many more.
constexpr int kReadBackPollMs = 4;
constexpr int kReadBackCapMs = 180000;

// The viewers alive, UI thread only.
std::vector<ShowcaseViewer*>& liveViewers() {
    static std::vector<ShowcaseViewer*> viewers;
    return viewers;
}

}  // namespace

void ShowcaseViewer::remember(ShowcaseViewer* viewer) {
    if (liveViewers().empty()) qAddPostRoutine(&ShowcaseViewer::settleAll);
    liveViewers().push_back(viewer);
}

void ShowcaseViewer::forget(ShowcaseViewer* viewer) {
    std::erase(liveViewers(), viewer);
    if (liveViewers().empty()) qRemovePostRoutine(&ShowcaseViewer::settleAll);
}

// Nothing waits for a frame still being drawn (a resize drops it), and the process's renderer is
// destroyed only with the other statics, after Mesa's exit handlers have torn the driver down
// under a GL thread still drawing. The application object goes before those handlers.
void ShowcaseViewer::settleAll() {
    for (ShowcaseViewer* viewer : liveViewers()) viewer->waitForGlThread();
}

struct ShowcaseViewer::ReadBack {
    ReadBack(QImage target, int width, int height)
        : image(target.size() == QSize(width, height) && target.format() == QImage::Format_RGBA8888 &&
                        target.isDetached()
                    ? std::move(target)
                    : QImage(width, height, QImage::Format_RGBA8888)) {}
    QImage image;
    std::atomic<bool> delivered{false};
};

bool showcaseDisplayAvailable() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

Task<std::unique_ptr<ShowcaseViewer>> ShowcaseViewer::create() {
    if (!showcaseDisplayAvailable()) throw std::runtime_error("no X display for the OpenGL renderer");
    Task<filament::Engine*> starting = showcaseStartEngine();
    filament::Engine* engine = co_await starting;
    if (!engine) throw std::runtime_error("the OpenGL renderer did not start");
    co_return std::unique_ptr<ShowcaseViewer>(new ShowcaseViewer(engine));
}

ShowcaseViewer::ShowcaseViewer(filament::Engine* engine) : _engine(engine) {
    remember(this);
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
    forget(this);
    detach();
    releaseExportTarget();
    if (_sender) _engine->destroy(_sender);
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
    dropLiveFrame();
    // Not waited for: the destruction follows the frames already sent to the GL thread, so one still
    // drawing into this swap chain ends first, and its read-back writes only into its own picture.
    _engine->destroy(_swapChain);
    _swapChain = nullptr;
    _liveBuffers = {};
    _width = 0;
    _height = 0;
}

QImage ShowcaseViewer::renderLive() {
    if (!_swapChain) return {};
    // A frame still on its way is overtaken: this one is drawn after it and is newer.
    dropLiveFrame();
    QImage target = spareLiveBuffer();
    if (!beginFrame(_swapChain, kMaxFrameAttempts)) throw std::runtime_error("the renderer kept refusing the frame");
    return keepLiveFrame(readFrame(_width, _height, std::move(target)));
}

bool ShowcaseViewer::startLiveFrame() {
    if (!_swapChain || _pendingLive) return false;
    // One attempt: a refused frame is tried again on the loop's next tick.
    if (!_renderer->beginFrame(_swapChain)) return false;
    _pendingLive = requestFrame(_width, _height, spareLiveBuffer());
    _liveFence = _engine->createFence();
    return true;
}

QImage ShowcaseViewer::takeLiveFrame() {
    if (!_pendingLive) return {};
    if (!_pendingLive->delivered) {
        // Sends the frame's commands on to the GL thread and asks, without waiting, whether it is past them.
        if (_liveFence->wait(filament::Fence::Mode::FLUSH, 0) != filament::Fence::FenceStatus::CONDITION_SATISFIED)
            return {};
        // The pixels are read: only their copy out of the GL buffer is left, which is short.
        try {
            awaitPixels(*_pendingLive);
        } catch (...) {
            dropLiveFrame();
            throw;
        }
    }
    QImage frame = _pendingLive->image;
    dropLiveFrame();
    return keepLiveFrame(std::move(frame));
}

QImage ShowcaseViewer::spareLiveBuffer() {
    for (QImage& spare : _liveBuffers) {
        if (!spare.isNull() && spare.isDetached() && spare.size() == QSize(_width, _height)) {
            QImage target = std::move(spare);
            spare = QImage();
            return target;
        }
    }
    return {};
}

QImage ShowcaseViewer::keepLiveFrame(QImage frame) {
    // The older of the two is let go: a buffer still held elsewhere is never written again.
    _liveBuffers[1] = std::move(_liveBuffers[0]);
    _liveBuffers[0] = frame;
    return frame;
}

void ShowcaseViewer::dropLiveFrame() {
    // The read-back owns its picture: one that lands after this writes into it and nothing else.
    _pendingLive.reset();
    if (_liveFence) _engine->destroy(_liveFence);
    _liveFence = nullptr;
}

struct ShowcaseViewer::PendingExport {
    PendingExport(filament::Engine& engine, std::shared_ptr<ReadBack> pixels)
        : engine(engine), readBack(std::move(pixels)), fence(engine.createFence()) {}
    ~PendingExport() {
        if (fence) engine.destroy(fence);
    }
    PendingExport(const PendingExport&) = delete;
    PendingExport& operator=(const PendingExport&) = delete;

    filament::Engine& engine;
    std::shared_ptr<ReadBack> readBack;
    // Behind the frame's read-back: once the GL thread is past it, only the pixels' copy is left.
    filament::Fence* fence;
};

std::shared_ptr<ShowcaseViewer::PendingExport> ShowcaseViewer::beginExport(int width, int height) {
    if (_exportChain && _exportSize != QSize(width, height)) dropExportTarget();
    if (!_exportChain) {
        _exportChain = _engine->createSwapChain(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                                filament::SwapChain::CONFIG_READABLE);
        if (!_exportChain) throw std::runtime_error("the off-screen frame could not be created");
        _exportSize = QSize(width, height);
        ++_exportTargetsMade;
    }
    _view->setViewport({0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)});
    // One attempt, without a flush that would wait for the frames in flight: a refused frame is
    // tried again later by the caller.
    std::shared_ptr<PendingExport> pending;
    if (_renderer->beginFrame(_exportChain))
        pending = std::make_shared<PendingExport>(*_engine, requestFrame(width, height, QImage()));
    if (_swapChain) _view->setViewport({0, 0, static_cast<uint32_t>(_width), static_cast<uint32_t>(_height)});
    if (!pending) throw ShowcaseGpuBusy();
    return pending;
}

Task<QImage> ShowcaseViewer::awaitExport(std::shared_ptr<PendingExport> pending) {
    const std::shared_ptr<ReadBack> readBack = pending->readBack;
    QElapsedTimer waited;
    waited.start();
    // Each poll sends the commands on to the GL thread and asks, without waiting, whether it is
    // past the frame; the flush that finds it past also runs the read-back's callback.
    while (!readBack->delivered) {
        if (waited.elapsed() > kReadBackCapMs) throw std::runtime_error("the frame's pixels never arrived");
        filament::Fence*& fence = pending->fence;
        if (!fence) fence = _engine->createFence();
        if (fence->wait(filament::Fence::Mode::FLUSH, 0) == filament::Fence::FenceStatus::CONDITION_SATISFIED) {
            _engine->destroy(fence);
            fence = nullptr;
        }
        if (readBack->delivered) break;
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(kReadBackPollMs));
        co_await pause;
    }
    co_return readBack->image;
}

Task<void> ShowcaseViewer::endExport() {
    if (!_exportChain) co_return;
    dropExportTarget();
    Task<bool> passing = passed(_engine->createFence(), kReadBackCapMs);
    co_await passing;
}

void ShowcaseViewer::dropExportTarget() {
    _engine->destroy(_exportChain);
    _exportChain = nullptr;
    _exportSize = {};
}

void ShowcaseViewer::releaseExportTarget() {
    if (!_exportChain) return;
    waitForGlThread();
    dropExportTarget();
}

Task<bool> ShowcaseViewer::passed(filament::Fence* fence, int capMs) {
    QElapsedTimer waited;
    waited.start();
    bool past = false;
    while (
        !(past = fence->wait(filament::Fence::Mode::FLUSH, 0) == filament::Fence::FenceStatus::CONDITION_SATISFIED) &&
        waited.elapsed() < capMs) {
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(kReadBackPollMs));
        co_await pause;
    }
    _engine->destroy(fence);
    co_return past;
}

void ShowcaseViewer::sendCommands() {
    if (!_sender) _sender = _engine->createFence();
    static_cast<void>(_sender->wait(filament::Fence::Mode::FLUSH, 0));
}

void ShowcaseViewer::waitForGlThread() {
    ++_glThreadWaits;
    _engine->flushAndWait();
}

bool ShowcaseViewer::beginFrame(filament::SwapChain* swapChain, int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (_renderer->beginFrame(swapChain)) return true;
        waitForGlThread();
    }
    return false;
}

QImage ShowcaseViewer::readFrame(int width, int height, QImage target) {
    const std::shared_ptr<ReadBack> readBack = requestFrame(width, height, std::move(target));
    awaitPixels(*readBack);
    return readBack->image;
}

std::shared_ptr<ShowcaseViewer::ReadBack> ShowcaseViewer::requestFrame(int width, int height, QImage target) {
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
    return readBack;
}

void ShowcaseViewer::awaitPixels(const ReadBack& readBack) {
    for (int flush = 0; flush < kMaxReadBackFlushes && !readBack.delivered; ++flush) waitForGlThread();
    if (!readBack.delivered) throw std::runtime_error("the frame's pixels never arrived");
}

}  // namespace vd
