// A Filament engine (OpenGL back-end) drawing one view into an off-screen swap chain and reading
// every frame back as RGBA.
#pragma once

#include <QImage>

#include <utils/Entity.h>

#include <memory>

namespace filament {
class Camera;
class Engine;
class Renderer;
class Scene;
class SwapChain;
class View;
}  // namespace filament

namespace vd::test {

class OffscreenRenderer {
  public:
    // Null without an X display: Filament's OpenGL back-end would end the process instead.
    static std::unique_ptr<OffscreenRenderer> create(int width, int height);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    filament::Engine& engine() { return *engine_; }
    filament::Scene& scene() { return *scene_; }
    filament::View& view() { return *view_; }
    filament::Camera& camera() { return *camera_; }

    // Renders one frame of the view and waits for its pixels, rows top first. Throws
    // std::runtime_error when the engine never accepts the frame or never delivers the pixels.
    QImage renderFrame();

  private:
    OffscreenRenderer(int width, int height);
    void beginFrame();

    int width_;
    int height_;
    filament::Engine* engine_ = nullptr;
    filament::SwapChain* swapChain_ = nullptr;
    filament::Renderer* renderer_ = nullptr;
    filament::Scene* scene_ = nullptr;
    filament::View* view_ = nullptr;
    utils::Entity cameraEntity_;
    filament::Camera* camera_ = nullptr;
};

}  // namespace vd::test
