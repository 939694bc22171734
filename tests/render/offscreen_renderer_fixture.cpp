/*
 * Draws a scene with Filament's OpenGL back-end into an off-screen swap chain and hands each frame
 * back as a QImage. The constructor builds the engine and what hangs on it, and the destructor
 * takes them down with the engine last. A frame is begun, rendered, read back and ended in that
 * order; the pixels arrive later through a callback, so the engine is flushed until they do.
 */
#include "offscreen_renderer_fixture.h"

#include <backend/PixelBufferDescriptor.h>
#include <filament/Camera.h>
#include <filament/Engine.h>
#include <filament/Renderer.h>
#include <filament/Scene.h>
#include <filament/SwapChain.h>
#include <filament/View.h>
#include <filament/Viewport.h>
#include <utils/EntityManager.h>

#include <QtGlobal>

#include <atomic>
#include <stdexcept>

namespace vd::test {
namespace {

// The engine may refuse a frame while earlier ones are in flight; a flush makes room.
constexpr int kMaxFrameAttempts = 50;
constexpr int kMaxReadBackFlushes = 50;

// Post-processing without MSAA gives corrupt 64x64 tiles on Mesa's software GL.
constexpr uint8_t kSampleCount = 2;

// The target of one read-back. It lives on the heap under shared ownership, because the engine
// writes to it after the call that asked for the pixels has returned.
struct ReadBack {
    ReadBack(int width, int height) : image(width, height, QImage::Format_RGBA8888) {}
    QImage image;
    std::atomic<bool> delivered{false};
};

}  // namespace

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int width, int height) {
    // An unset or empty DISPLAY gives null, which callers must check; a failure to create the
    // engine throws instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return nullptr;
    return std::unique_ptr<OffscreenRenderer>(new OffscreenRenderer(width, height));
}

OffscreenRenderer::OffscreenRenderer(int width, int height) : width_(width), height_(height) {
    engine_ = filament::Engine::create(filament::Engine::Backend::OPENGL);
    if (!engine_) throw std::runtime_error("render: no OpenGL engine");
    // The swap chain must be created readable for readPixels to work on it.
    swapChain_ = engine_->createSwapChain(width, height, filament::SwapChain::CONFIG_READABLE);
    renderer_ = engine_->createRenderer();
    scene_ = engine_->createScene();
    view_ = engine_->createView();
    cameraEntity_ = utils::EntityManager::get().create();
    camera_ = engine_->createCamera(cameraEntity_);
    view_->setViewport({0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)});
    view_->setScene(scene_);
    view_->setCamera(camera_);
    view_->setPostProcessingEnabled(true);
    view_->setSampleCount(kSampleCount);
    // Temporal dithering changes its noise every frame; the tests need frames that repeat.
    view_->setDithering(filament::View::Dithering::NONE);
}

OffscreenRenderer::~OffscreenRenderer() {
    // The camera is a component of the entity, so it goes before the entity does.
    engine_->destroyCameraComponent(cameraEntity_);
    utils::EntityManager::get().destroy(cameraEntity_);
    engine_->destroy(view_);
    engine_->destroy(scene_);
    engine_->destroy(renderer_);
    engine_->destroy(swapChain_);
    filament::Engine::destroy(&engine_);
}

// Returns with a frame open, which the caller must close with endFrame, or throws after the last
// refused attempt.
void OffscreenRenderer::beginFrame() {
    for (int attempt = 0; attempt < kMaxFrameAttempts; ++attempt) {
        if (renderer_->beginFrame(swapChain_)) return;
        engine_->flushAndWait();
    }
    throw std::runtime_error("render: the engine kept refusing the frame");
}

QImage OffscreenRenderer::renderFrame() {
    beginFrame();
    renderer_->render(view_);
    // The callback holds the buffer too, so a read-back that outlives a failed wait still has
    // somewhere to write.
    auto readBack = std::make_shared<ReadBack>(width_, height_);
    // RGBA in unsigned bytes matches the image's format, so the pixels are written straight into
    // its buffer.
    filament::backend::PixelBufferDescriptor pixels(
        readBack->image.bits(), static_cast<size_t>(readBack->image.sizeInBytes()),
        filament::backend::PixelDataFormat::RGBA, filament::backend::PixelDataType::UBYTE,
        [](void*, size_t, void* user) {
            auto* owner = static_cast<std::shared_ptr<ReadBack>*>(user);
            (*owner)->delivered = true;
            // Frees the heap-allocated shared pointer passed as user data below, and with it the
            // callback's share of the buffer.
            delete owner;
        },
        new std::shared_ptr<ReadBack>(readBack));
    renderer_->readPixels(0, 0, width_, height_, std::move(pixels));
    renderer_->endFrame();
    // Stops at the first flush after which the pixels are there; the limit turns an endless wait
    // into an error.
    for (int flush = 0; flush < kMaxReadBackFlushes && !readBack->delivered; ++flush) engine_->flushAndWait();
    if (!readBack->delivered) throw std::runtime_error("render: the frame's pixels never arrived");
    return readBack->image;
}

}  // namespace vd::test
