#include "services/export/showcase/showcase_export_scene.h"

namespace vd {

std::string_view showcaseSceneStatusName(ShowcaseSceneStatus status) {
    switch (status) {
        case ShowcaseSceneStatus::idle:
            return "idle";
        case ShowcaseSceneStatus::loading:
            return "loading";
        case ShowcaseSceneStatus::ready:
            return "ready";
        case ShowcaseSceneStatus::missing:
            return "missing";
        case ShowcaseSceneStatus::offline:
            return "offline";
        case ShowcaseSceneStatus::failed:
            return "failed";
    }
    return "failed";
}

ShowcaseExportSceneError::ShowcaseExportSceneError(ShowcaseSceneStatus status)
    : std::runtime_error("ShowcaseExportSceneError(" + std::string(showcaseSceneStatusName(status)) + ")"),
      _status(status) {}

}  // namespace vd
