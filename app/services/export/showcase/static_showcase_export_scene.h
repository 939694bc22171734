// An export scene for one fixed device and backdrop: loads them into the renderer on the first
// frame and then only hands over each shot's render state.
#pragma once

#include "services/export/showcase/showcase_export_scene.h"
#include "services/showcase/renderer/showcase_backdrop_asset.h"
#include "services/showcase/renderer/showcase_device_asset.h"

#include <optional>

namespace vd {

class ShowcaseRenderer;

class StaticShowcaseExportScene : public ShowcaseExportScene {
  public:
    StaticShowcaseExportScene(ShowcaseRenderer& renderer, ShowcaseDeviceAsset device,
                              std::optional<ShowcaseBackdropAsset> backdrop = std::nullopt);

    Task<void> settled() override;
    Task<bool> applyForExport(ShowcaseShot shot) override;
    ShowcaseSceneStatus status() const override { return _status; }
    ShowcaseRenderState stateFor(const ShowcaseShot& shot) const override { return shot.renderState; }

  private:
    ShowcaseRenderer& _renderer;
    ShowcaseDeviceAsset _device;
    std::optional<ShowcaseBackdropAsset> _backdrop;
    ShowcaseSceneStatus _status = ShowcaseSceneStatus::idle;
};

}  // namespace vd
