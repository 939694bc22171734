// The 3D renderer's viewer: a Filament engine on the OpenGL back-end with one view, scene and
// camera, drawing into an off-screen swap chain whose pixels are read back into a QImage (the
// texture the viewport paints). Throws std::runtime_error when it cannot start or render.
#pragma once

#include <QImage>
#include <QSize>

#include <utils/Entity.h>

#include <array>
#include <memory>

namespace filament {
class Camera;
class Engine;
class Renderer;
class Scene;
class SwapChain;
class View;
}  // namespace filament

namespace vd {

class ShowcaseViewer {
  public:
    // Refuses, rather than letting the OpenGL back-end end the process, without an X display.
    static std::unique_ptr<ShowcaseViewer> create();
    ~ShowcaseViewer();
    ShowcaseViewer(const ShowcaseViewer&) = delete;
    ShowcaseViewer& operator=(const ShowcaseViewer&) = delete;

    filament::Engine& engine() { return *_engine; }
    filament::Scene& scene() { return *_scene; }
    filament::View& view() { return *_view; }
    filament::Camera& camera() { return *_camera; }

    // The live swap chain; attaching again replaces it.
    void attach(int width, int height);
    void detach();
    bool attached() const { return _swapChain != nullptr; }
    int width() const { return _width; }
    int height() const { return _height; }

    // One frame of the view into the live swap chain, rows top first.
    QImage renderLive();
    // One export frame of the view at width x height, rows top first, drawn into the export swap
    // chain: made by the first capture, kept for every later one of the same size until
    // releaseExportTarget(), so an export makes one. The live viewport is restored afterwards.
    // Throws ShowcaseGpuBusy (showcase_capture_retry.h) when the renderer will not begin the frame yet.
    QImage captureExport(int width, int height);
    void releaseExportTarget();
    bool holdsExportTarget() const { return _exportChain != nullptr; }
    // Tests: how many export swap chains were made.
    int exportTargetsMade() const { return _exportTargetsMade; }

  private:
    ShowcaseViewer();
    bool beginFrame(filament::SwapChain* swapChain, int attempts);
    // target: a picture of width x height that no one else holds, written in place; else a new one.
    QImage readFrame(int width, int height, QImage target = {});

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
    // The latest live pictures. The caller keeps the newest until the next arrives, so the one
    // before it is free again: reusing it spares a fresh multi-megabyte buffer, whose pages the
    // kernel would clear during the read-back, on every live frame.
    std::array<QImage, 2> _liveBuffers{};
};

// Whether an X display answers: Filament's OpenGL back-end ends the process without one.
bool showcaseDisplayAvailable();

}  // namespace vd
