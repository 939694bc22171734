#include "services/export/showcase/static_showcase_export_scene.h"

#include "services/showcase/renderer/showcase_renderer.h"

#include <exception>

namespace vd {

StaticShowcaseExportScene::StaticShowcaseExportScene(ShowcaseRenderer& renderer, ShowcaseDeviceAsset device,
                                                     std::optional<ShowcaseBackdropAsset> backdrop)
    : _renderer(renderer), _device(std::move(device)), _backdrop(std::move(backdrop)) {}

Task<void> StaticShowcaseExportScene::settled() {
    co_return;
}

Task<bool> StaticShowcaseExportScene::applyForExport(ShowcaseShot) {
    if (_status == ShowcaseSceneStatus::ready) co_return true;
    _status = ShowcaseSceneStatus::loading;
    try {
        Task<void> device = _renderer.loadDevice(_device);
        co_await device;
        if (_backdrop) {
            Task<void> backdrop = _renderer.loadBackdrop(*_backdrop);
            co_await backdrop;
        }
    } catch (const std::exception&) {
        _status = ShowcaseSceneStatus::failed;
        co_return false;
    }
    _status = ShowcaseSceneStatus::ready;
    co_return true;
}

}  // namespace vd
