// Turns a Showcase timeline into finished pixels: a PNG still of one moment or an H.264 MP4
// of the whole timeline. Every frame is made the same way: show the icon due at its time when the
// design moves, evaluate the shot, apply its scene for export, render it off-screen at the export
// size and, in region-blur mode, blur it. A video holds one frame at a time and streams it to the
// encoder at once.
#pragma once

#include "framework/async/task.h"
#include "services/export/image/export_service.h"
#include "services/export/showcase/showcase_export_scene.h"
#include "services/export/showcase/showcase_frame_renderer.h"
#include "services/export/state/showcase_export_kinds.h"
#include "services/showcase/scene/showcase_stage.h"
#include "services/showcase/timeline/showcase_timeline.h"
#include "services/video/video_export_service.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vd {

// What the open design gives an export beside its scene: the metadata its stills carry and, for
// a design whose pictures play, the icon each frame shows at its own time.
struct ShowcaseExportDesign {
    ExportMetadata metadata{};
    // The icon due at tMs when it differs from the one shown before, else none; empty for a
    // design that does not move.
    std::function<Task<std::optional<QImage>>(int64_t tMs)> iconAt{};
};

class ShowcaseExporter {
  public:
    ShowcaseExporter(ShowcaseExportScene& scene, ShowcaseFrameRenderer& renderer, VideoExportService& video,
                     ShowcaseExportDesign design = {})
        : _scene(scene), _renderer(renderer), _video(video), _design(std::move(design)) {}

    // Writes a PNG (RGB, matted on the moment's backdrop colour, carrying the design's metadata)
    // of the shot at tMs to path, only once it is encoded, and answers path.
    Task<std::string> exportFrame(ShowcaseTimeline timeline, ShowcaseStage stage, int64_t tMs, std::string path,
                                  ShowcaseExportResolution resolution, bool enhancedAntialiasing = true);

    // Writes the timeline's MP4 to path; none when the token was cancelled.
    Task<std::optional<std::string>> exportVideo(ShowcaseTimeline timeline, ShowcaseStage stage,
                                                 VideoExportCancelTokenPtr cancelToken,
                                                 std::function<void()> onFinishing,
                                                 std::function<void(int done, int total)> onProgress, std::string path,
                                                 ShowcaseExportResolution resolution, bool enhancedAntialiasing = true);

    static QSize sizeOf(const ShowcaseTimeline& timeline, ShowcaseExportResolution resolution);

    // One frame's opaque RGBA. Throws ShowcaseExportSceneError when its scene cannot be applied.
    Task<QByteArray> frame(const ShowcaseTimeline& timeline, const ShowcaseStage& stage, int64_t tMs, QSize size,
                           bool enhancedAntialiasing);

  private:
    ShowcaseExportScene& _scene;
    ShowcaseFrameRenderer& _renderer;
    VideoExportService& _video;
    ShowcaseExportDesign _design;
    ExportService _stills;
};

}  // namespace vd
