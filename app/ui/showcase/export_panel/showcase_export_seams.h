// What a Showcase export may have replaced: the two save pickers, the exporter made over the live
// scene driver and what ran coarser than the design asks. Hosts and tests override
// `showcaseExportSeamsProvider`.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "services/export/showcase/showcase_exporter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class BinaryMessenger;
class PreferenceStore;
class ShowcaseSceneDriver;

using ShowcasePathPicker = std::function<Task<std::optional<std::string>>(std::string name)>;

struct ShowcaseExportSeams {
    // The base name; gives the chosen .mp4 path or none when the dialog was cancelled.
    ShowcasePathPicker pickVideoPath;
    // The file name without extension; gives the chosen .png path or none.
    ShowcasePathPicker pickFramePath;
    // The exporter that renders through the driver; it keeps alive whatever it is made over.
    std::function<std::shared_ptr<ShowcaseExporter>(ShowcaseSceneDriver& driver)> exporterFor;
    // A sentence for each of the design's filters that ran coarser than its picture, in the render
    // tool's words; none when every one ran on it, or when nothing is told.
    std::function<std::vector<std::string>()> coarserFilters;
};

// The default exporter reaches the video encoder through showcaseHostMessengerProvider; without a
// host its video exports fail.
extern const Provider<ShowcaseExportSeams> showcaseExportSeamsProvider;

// The default exporter: the driver as the export scene, the process's renderer, the video encoder
// reached through `messenger` (none: video exports fail as the encoder is unavailable) and what
// the open design adds (its metadata, its icon at each frame's time).
std::shared_ptr<ShowcaseExporter> makeShowcaseExporter(ShowcaseSceneDriver& driver, BinaryMessenger* messenger,
                                                       ShowcaseExportDesign design = {});

// The save dialogs of the defaults: "Export Video" for name + ".mp4" and "Save Frame" for name +
// ".png", each starting in the folder last remembered for exports and remembering the chosen one.
Task<std::optional<std::string>> pickShowcaseVideoPath(std::shared_ptr<PreferenceStore> preferences,
                                                       std::string baseName);
Task<std::optional<std::string>> pickShowcaseFramePath(std::shared_ptr<PreferenceStore> preferences, std::string name);

}  // namespace vd
