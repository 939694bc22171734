// What the render tool needs besides the document: the renderer's probe, the one running export,
// a scene to render with, an exporter over that scene, the folder its files go to and what ran
// coarser than the design asks. The application supplies the real ones; tests fake them.
#pragma once

#include "framework/async/task.h"
#include "services/export/state/showcase_export_kinds.h"
#include "services/export/state/showcase_export_notifier.h"
#include "services/showcase/driver/showcase_scene_driver.h"
#include "services/showcase/renderer/showcase_renderer_availability.h"
#include "services/showcase/scene/showcase_stage.h"
#include "services/showcase/timeline/showcase_timeline.h"
#include "services/video/video_export_cancel_token.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

// The exporter of one leased scene.
class McpShowcaseExport {
  public:
    virtual ~McpShowcaseExport() = default;
    // The written PNG's path.
    virtual Task<std::string> exportFrame(ShowcaseTimeline timeline, ShowcaseStage stage, int64_t tMs, std::string path,
                                          ShowcaseExportResolution resolution) = 0;
    // The written MP4's path; none when the token was cancelled.
    virtual Task<std::optional<std::string>> exportVideo(ShowcaseTimeline timeline, ShowcaseStage stage,
                                                         VideoExportCancelTokenPtr cancelToken,
                                                         std::function<void()> onFinishing,
                                                         std::function<void(int done, int total)> onProgress,
                                                         std::string path, ShowcaseExportResolution resolution) = 0;
};

struct McpShowcaseRenderSeams {
    std::function<Task<ShowcaseRendererAvailability>()> probe;
    // The process's one Showcase export state; it outlives every render.
    std::function<ShowcaseExportNotifier*()> exportState;
    // The live viewport's scene when one is shown, else one made for the render; none when no
    // scene can be made. Throws what making it threw.
    std::function<Task<std::optional<ShowcaseSceneLease>>()> lease;
    std::function<std::unique_ptr<McpShowcaseExport>(ShowcaseSceneDriver* driver)> exporterFor;
    // <application data>/mcp_exports/Showcase; the tool creates it.
    std::function<std::string()> exportFolder;
    // A sentence for each of the design's filters that ran coarser than its picture; none when
    // every one ran on it, or when nothing is told.
    std::function<std::vector<std::string>()> coarserFilters;
};

}  // namespace vd
