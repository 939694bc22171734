// The 3D renderer's viewer: a Filament engine on the OpenGL back-end with one view, scene and
// camera, drawing into an off-screen swap chain whose pixels are read back into a QImage (the
// texture the viewport paints). Throws std::runtime_error when it cannot start or render.
#pragma once

#include "framework/async/task.h"

#include <QImage>
#include <QSize>

#include <utils/Entity.h>

#include <array>
#include <memory>

namespace filament {
class Camera;
class Engine;
class Fence;
class Renderer;
class Scene;
class SwapChain;
class View;
}  // namespace filament

namespace vd {

class ShowcaseViewer {
  public:
    // Refuses, rather than letting the OpenGL back-end end the process, without an X display.
    // The engine starts without holding the calling thread (showcaseStartEngine).
    static Task<std::unique_ptr<ShowcaseViewer>> create();
    ~ShowcaseViewer();
    ShowcaseViewer(const ShowcaseViewer&) = delete;
    ShowcaseViewer& operator=(const ShowcaseViewer&) = delete;

    filament::Engine& engine() { return *_engine; }
    filament::Scene& scene() { return *_scene; }
    filament::View& view() { return *_view; }
    filament::Camera& camera() { return *_camera; }

    // The live swap chain; attaching again replaces it. Neither waits for the GL thread: a frame on
    // its way into the old swap chain is dropped, and the GL thread destroys the chain after it.
    void attach(int width, int height);
    void detach();
    bool attached() const { return _swapChain != nullptr; }
    int width() const { return _width; }
    int height() const { return _height; }

    // One frame of the view into the live swap chain, rows top first; waits for its pixels.
    QImage renderLive();
    // The same without holding the calling thread while the GL thread draws (a first frame, whose
    // shaders are compiled then, takes seconds on a software GL): startLiveFrame begins the frame
    // and its read-back, false when the renderer will not begin one yet or one is on its way;
    // takeLiveFrame hands its picture over once it has arrived, a null picture until then. A
    // frame on its way when the live swap chain goes is dropped.
    bool startLiveFrame();
    QImage takeLiveFrame();
    bool liveFrameOnItsWay() const { return _pendingLive != nullptr; }
    // One export frame of the view at width x height, rows top first, drawn into the export swap
    // chain: made by the first capture, kept for every later one of the same size until
    // releaseExportTarget(), so an export makes one. Two halves, so that the caller can put its
    // live settings back while the GL thread draws: beginExport draws the view as it is now and
    // asks for its pixels (the live viewport is restored before it returns), awaitExport hands the
    // picture over once it has arrived, polling from the event loop without holding the thread.
    // beginExport throws ShowcaseGpuBusy (showcase_capture_retry.h) when the renderer will not
    // begin the frame yet; awaitExport throws when the pixels never arrive.
    struct PendingExport;
    std::shared_ptr<PendingExport> beginExport(int width, int height);
    Task<QImage> awaitExport(std::shared_ptr<PendingExport> pending);
    // Lets the export swap chain go; completes once the GL thread is past its destruction, without
    // holding the calling thread meanwhile.
    Task<void> endExport();
    // The same at once, waiting for the GL thread: only where nothing else may run first.
    void releaseExportTarget();
    bool holdsExportTarget() const { return _exportChain != nullptr; }
    // Tests: how many export swap chains were made.
    int exportTargetsMade() const { return _exportTargetsMade; }
    // Tests: how many times the calling thread waited for the GL thread to finish its work.
    int glThreadWaits() const { return _glThreadWaits; }
    // Sends the commands recorded so far on to the GL thread, without waiting for it to run them
    // (Filament 1.9 offers that only through a fence's flush).
    void sendCommands();

  private:
    struct ReadBack;

    explicit ShowcaseViewer(filament::Engine* engine);
    bool beginFrame(filament::SwapChain* swapChain, int attempts);
    // Completes once the GL thread is past the fence, polling it from the event loop; false when
    // it is not within capMs. Destroys the fence.
    Task<bool> passed(filament::Fence* fence, int capMs);
    void dropExportTarget();
    // Holds the calling thread until the GL thread has done everything sent to it.
    void waitForGlThread();
    // Every viewer alive lets its GL thread finish when the application object goes.
    static void remember(ShowcaseViewer* viewer);
    static void forget(ShowcaseViewer* viewer);
    static void settleAll();
    // target: a picture of width x height that no one else holds, written in place; else a new one.
    QImage readFrame(int width, int height, QImage target = {});
    // Draws the begun frame and asks for its pixels, without waiting for them.
    std::shared_ptr<ReadBack> requestFrame(int width, int height, QImage target);
    // Flushes until the pixels have arrived; throws when they never do.
    void awaitPixels(const ReadBack& readBack);
    QImage spareLiveBuffer();
    QImage keepLiveFrame(QImage frame);
    void dropLiveFrame();

    filament::Engine* _engine = nullptr;
    filament::Renderer* _renderer = nullptr;
    filament::Scene* _scene = nullptr;
    filament::View* _view = nullptr;
    utils::Entity _cameraEntity{};
    filament::Camera* _camera = nullptr;
    filament::SwapChain* _swapChain = nullptr;
    int _width = 0;
    int _height = 0;
    filament::SwapChain* _exportChain = nullptr;
    QSize _exportSize{};
    int _exportTargetsMade = 0;
    int _glThreadWaits = 0;
    // The latest live pictures. The caller keeps the newest until the next arrives, so the one
    // before it is free again: reusing it spares a fresh multi-megabyte buffer, whose pages the
    // kernel would clear during the read-back, on every live frame.
    std::array<QImage, 2> _liveBuffers{};
    // The live frame on its way, and the fence behind its read-back.
    std::shared_ptr<ReadBack> _pendingLive{};
    filament::Fence* _liveFence = nullptr;
    // Waited on only for the flush that comes with the wait.
    filament::Fence* _sender = nullptr;
};

// Whether an X display answers: Filament's OpenGL back-end ends the process without one.
bool showcaseDisplayAvailable();

}  // namespace vd
