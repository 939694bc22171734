/*
 * Supplies the default collaborators of an export: the save dialogs, the exporter and the report
 * on coarser filters. The provider at the end bundles them as callbacks that capture the
 * preference store, the host messenger and the container. Both pickers run through one coroutine
 * that wraps the dialog in reading and storing the last folder. The exporter is built with
 * everything it refers to inside one shared object, so the returned pointer keeps the whole group
 * alive.
 */
#include "ui/showcase/export_panel/showcase_export_seams.h"

#include "services/export/showcase/driver_showcase_export_scene.h"
#include "state/showcase/edit_scope/showcase_export_design.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"

#include "core/config/preference_store_provider.h"
#include "core/l10n/localized.h"
#include "engine/smart_object/smart_filter_raster_cache.h"
#include "framework/channels/binary_messenger.h"
#include "framework/providers/provider_container.h"
#include "services/export/showcase/showcase_export_scene.h"
#include "services/export/showcase/showcase_frame_renderer.h"
#include "services/showcase/driver/showcase_scene_driver.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "services/storage/file_dialog_directory.h"
#include "services/video/native_video_encoder.h"
#include "services/video/video_export_service.h"
#include "ui/file_panels/panel_start_folder.h"
#include "ui/file_panels/sandboxed_file_picker.h"

#include <stdexcept>

namespace vd {
namespace {

// Without a channel to the host the video encoder cannot be reached.
class MissingVideoEncoder : public NativeVideoEncoder {
  public:
    explicit MissingVideoEncoder(BinaryMessenger& unused) : NativeVideoEncoder(unused) {}
    Task<void> beginSession(std::string, int, int, int) override {
        throw VideoEncoderException("UNAVAILABLE", "no video encoder channel");
        // Never reached, but its presence makes this function a coroutine, so the exception is
        // raised inside the coroutine body and handed to the task's promise.
        co_return;
    }
};

// Members are initialised in the order they are declared below, not in the order of the
// initialiser list. That order matters: the encoder may refer to the offline messenger, the video
// service refers to the encoder, and the exporter to the scene, frames and video. Destruction runs
// in reverse, so the exporter goes first.
struct OwnedExporter {
    OwnedExporter(ShowcaseSceneDriver& driver, BinaryMessenger* messenger, ShowcaseExportDesign design)
        : scene(driver),
          frames(ShowcaseRenderer::instance()),
          encoder(messenger ? std::make_unique<NativeVideoEncoder>(*messenger)
                            : std::unique_ptr<NativeVideoEncoder>(std::make_unique<MissingVideoEncoder>(offline))),
          video(*encoder),
          exporter(scene, frames, video, std::move(design)) {}

    BinaryMessenger offline;  // never linked: only names the missing channel
    DriverShowcaseExportScene scene;
    RendererShowcaseFrameRenderer frames;
    std::unique_ptr<NativeVideoEncoder> encoder;
    VideoExportService video;
    ShowcaseExporter exporter;
};

// Takes its arguments by value because they must live in the coroutine frame across the awaits;
// the callers' own strings are gone by then. Without a preference store the dialog still opens,
// but no folder is looked up or remembered.
Task<std::optional<std::string>> pickSave(std::shared_ptr<PreferenceStore> preferences, std::string fileName,
                                          std::string extension, std::string title, PanelFolderKind firstFolder) {
    std::optional<std::string> folder;
    if (preferences) folder = co_await FileDialogDirectory::last(*preferences, FileDialogPurpose::exportFile);
    std::vector<std::string> extensions{extension};
    std::optional<std::string> path =
        co_await SandboxedFilePicker::pickSavePath(extensions, fileName, panelStartFolder(folder, firstFolder), title);
    // A cancelled dialog gives no path, so the remembered folder stays as it was.
    if (path && preferences)
        co_await FileDialogDirectory::rememberFile(*preferences, FileDialogPurpose::exportFile, *path);
    co_return path;
}

}  // namespace

// Not a coroutine itself: it prepares the arguments and passes on the task of pickSave. A base
// name of "demo" is offered as "demo.mp4".
Task<std::optional<std::string>> pickShowcaseVideoPath(std::shared_ptr<PreferenceStore> preferences,
                                                       std::string baseName) {
    std::string title = localized("Export Video").toStdString();
    return pickSave(std::move(preferences), baseName + ".mp4", "mp4", std::move(title), PanelFolderKind::videos);
}

Task<std::optional<std::string>> pickShowcaseFramePath(std::shared_ptr<PreferenceStore> preferences, std::string name) {
    std::string title = localized("Save Frame").toStdString();
    return pickSave(std::move(preferences), name + ".png", "png", std::move(title), PanelFolderKind::pictures);
}

std::shared_ptr<ShowcaseExporter> makeShowcaseExporter(ShowcaseSceneDriver& driver, BinaryMessenger* messenger,
                                                       ShowcaseExportDesign design) {
    auto owned = std::make_shared<OwnedExporter>(driver, messenger, std::move(design));
    // The aliasing constructor points at the exporter but counts references on the whole owner.
    // The driver and the messenger are borrowed, so holding the exporter does not prolong their
    // lives.
    return std::shared_ptr<ShowcaseExporter>(owned, &owned->exporter);
}

const Provider<ShowcaseExportSeams> showcaseExportSeamsProvider([](Ref& ref) {
    std::shared_ptr<PreferenceStore> preferences = ref.watch(preferenceStoreProvider);
    BinaryMessenger* messenger = ref.watch(showcaseHostMessengerProvider);
    // The callbacks outlive this build call, so they capture the container's address and not the
    // Ref.
    ProviderContainer* container = &ref.container();
    ShowcaseExportSeams seams;
    seams.pickVideoPath = [preferences](std::string name) { return pickShowcaseVideoPath(preferences, name); };
    seams.pickFramePath = [preferences](std::string name) { return pickShowcaseFramePath(preferences, name); };
    // The design is read when an export asks for its exporter, so it is the one current at that
    // moment and not when the seams were built.
    seams.exporterFor = [messenger, container](ShowcaseSceneDriver& driver) {
        return makeShowcaseExporter(driver, messenger, showcaseExportDesign(*container));
    };
    seams.coarserFilters = [] { return SmartFilterRasterCache::instance().coarserRuns(); };
    return seams;
});

}  // namespace vd
