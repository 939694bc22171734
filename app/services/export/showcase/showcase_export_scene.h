// What the exporter needs of the viewport's scene driver: put a shot's scene into the shared
// 3D renderer for export, say why it could not, and give the shot's render state. The scene
// driver implements it; StaticShowcaseExportScene is a plain one for a fixed device.
#pragma once

#include "framework/async/task.h"
#include "services/showcase/driver/showcase_scene_status.h"
#include "services/showcase/scene/showcase_shot.h"

#include <QImage>

#include <stdexcept>
#include <string>
#include <string_view>

namespace vd {

std::string_view showcaseSceneStatusName(ShowcaseSceneStatus status);

// A frame whose scene could not be applied; its text is "ShowcaseExportSceneError(<status>)".
class ShowcaseExportSceneError : public std::runtime_error {
  public:
    explicit ShowcaseExportSceneError(ShowcaseSceneStatus status);
    ShowcaseSceneStatus status() const { return _status; }

  private:
    ShowcaseSceneStatus _status;
};

class ShowcaseExportScene {
  public:
    virtual ~ShowcaseExportScene() = default;

    // Completes when the scene change in flight (if any) has landed.
    virtual Task<void> settled() = 0;
    // Applies the shot's scene for export; false when it could not (status() says why).
    virtual Task<bool> applyForExport(ShowcaseShot shot) = 0;
    virtual ShowcaseSceneStatus status() const = 0;
    // The per-frame render state of the shot as the renderer should draw it.
    virtual ShowcaseRenderState stateFor(const ShowcaseShot& shot) const = 0;
    // Puts this icon on the home screens from the next applied shot on. A scene that draws no
    // home screen has nothing to change.
    virtual void showIcon(const QImage&) {}
};

}  // namespace vd
