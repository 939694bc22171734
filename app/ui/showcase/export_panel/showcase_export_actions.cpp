/*
 * Runs a Showcase export from the checks to the closing notice, and turns its errors into messages
 * and analytics reports. runShowcaseExport() is a coroutine that suspends for the file dialog, the
 * icon and the rendering, so what it read before a suspension may be stale after it; the guard and
 * the driver are therefore checked again. Once begin() has handed out a token, each way out calls
 * end() first, or the export state would stay busy and refuse later exports.
 */
#include "ui/showcase/export_panel/showcase_export_actions.h"

#include "core/l10n/localized.h"
#include "framework/providers/provider_container.h"
#include "services/analytics/analytics_service.h"
#include "services/export/showcase/showcase_export_scene.h"
#include "services/export/state/showcase_export_notifier.h"
#include "services/export/state/showcase_export_preferences.h"
#include "services/shell/shell_service.h"
#include "services/video/native_video_encoder.h"
#include "state/services/analytics_providers.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/export_panel/showcase_export_names.h"
#include "ui/showcase/export_panel/showcase_export_seams.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <QPointer>

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

namespace vd {
namespace {

// Counts both ends of the timeline: 6000 ms at 30 fps is 180 steps and so 181 frames. Rounding
// absorbs durations that are not a whole number of frames: 1010 ms at 30 fps is 30.3, giving 31.
int frameCountOf(const ShowcaseTimeline& timeline) {
    const double frames = static_cast<double>(timeline.settings.durationMs) * timeline.settings.fps / 1000.0;
    return static_cast<int>(std::llround(frames)) + 1;
}

// Cuts after the last separator of either kind, so "C:\out\a.mp4" and "/out/a.mp4" both give
// "a.mp4"; a path without one is returned whole.
QString fileNameOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return QString::fromStdString(cut == std::string::npos ? path : path.substr(cut + 1));
}

// Rethrows to get the type back, since an exception_ptr cannot be inspected directly. The pointer
// must not be null. Without analytics nothing is reported.
void reportError(ProviderContainer& container, std::exception_ptr error) {
    std::shared_ptr<AnalyticsService> analytics = analyticsOrNullFrom(container);
    if (!analytics) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        static_cast<void>(analytics->trackError(thrown, std::string(), false));
    } catch (...) {
        static_cast<void>(analytics->trackError("unknown", "non-standard exception", std::string(), false));
    }
}

}  // namespace

// Picks the sentence by rethrowing and matching the type. The last handler takes whatever the
// typed ones did not, so the caller always gets a text; `error` must hold an exception.
QString showcaseExportErrorMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ShowcaseExportSceneError& scene) {
        if (scene.status() == ShowcaseSceneStatus::offline)
            return localized("The 3D scene could not be downloaded. Check your connection.");
        return localized("The 3D scene could not be drawn - please try again.");
    } catch (const ShowcaseIconUnavailable& icon) {
        return localized("The icon of the design could not be drawn (%@).", {QString::fromStdString(icon.reason())});
    } catch (const VideoEncoderException& encoder) {
        return localized("Video export failed (%@) - please try again.", {QString::fromStdString(encoder.code())});
    } catch (...) {
        return localized("Export failed - please try again.");
    }
}

void noteShowcaseExportOpened(ProviderContainer& container) {
    if (std::shared_ptr<AnalyticsService> analytics = analyticsOrNullFrom(container))
        static_cast<void>(analytics->trackExportOpened());
}

Task<void> runShowcaseExport(ProviderContainer& container, ShowcaseExportKind kind, ShowcaseLiveScene* viewport,
                             QObject* guard) {
    const std::optional<ShowcaseTimeline> timeline = container.read(showcaseTimelineProvider);
    const std::optional<ShowcaseStage> stage = container.read(showcaseStageProvider);
    // Tested before the first suspension, so a click that cannot lead to an export opens no dialog
    // and does not pause playback.
    if (!timeline || !stage || !viewport || !viewport->liveDriver()) co_return;
    if (container.read(showcaseExportProvider).phase != ShowcaseExportPhase::idle) co_return;

    // Read before the dialog opens: the export uses the resolution, anti-aliasing and timeline of
    // the click, even if they change while the dialog is up.
    const ShowcaseExportResolution resolution = container.read(showcaseExportResolutionProvider);
    const bool antialiasing = container.read(showcaseExportAntialiasingProvider);
    const ShowcaseExportSeams seams = container.read(showcaseExportSeamsProvider);
    QPointer<QObject> guarded = guard;
    // A QPointer is null both when no guard was given and when the guard has died; this flag tells
    // the two apart.
    const bool guardedLife = guard != nullptr;

    ShowcaseWorkspaceNotifier& workspace = container.notifier(showcaseWorkspaceProvider);
    // Paused before the playhead is read, so the time in the suggested name is also the time of
    // the frame drawn later.
    workspace.pause();
    const int64_t playheadMs = container.read(showcaseWorkspaceProvider).playheadMs;
    const QString base = showcaseExportBaseName(container.read(appIconStudioProvider).brief.name());

    std::optional<std::string> path;
    if (kind == ShowcaseExportKind::frame) {
        std::string name = (base + QStringLiteral(" ") + showcaseTimeSuffix(playheadMs)).toStdString();
        path = co_await seams.pickFramePath(std::move(name));
    } else {
        std::string name = base.toStdString();
        path = co_await seams.pickVideoPath(std::move(name));
    }
    if (!path) co_return;
    // The save dialog runs the event loop: the viewport and its driver may have gone meanwhile,
    // so the driver is taken only now, as a handle held until the export ends: the viewport may
    // go while the frames are drawn.
    if (guardedLife && !guarded) co_return;
    // The export is under way once its file is chosen: an agent's render that comes while the icon
    // is drawn below is refused, as during the frames.
    const int total = kind == ShowcaseExportKind::frame ? 1 : frameCountOf(*timeline);
    ShowcaseExportNotifier& exports = container.notifier(showcaseExportProvider);
    // The idle check above ran before the dialog, so begin() has the last word. Without a token no
    // export was started here, and end() must not be called.
    VideoExportCancelTokenPtr token = exports.begin(kind, total);
    if (!token) co_return;
    // The export starts from the design as it is now: an icon still being drawn lands first.
    try {
        Task<bool> drawing = viewport->currentIcon();
        // A false result or a dead guard ends the export without a notice. The guard is tested
        // after the await because it may have died during it, and before the viewport is used
        // again.
        if (!co_await drawing || (guardedLife && !guarded)) {
            exports.end();
            co_return;
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        exports.end();
        reportError(container, failure);
        showTessarynNotice(showcaseExportErrorMessage(failure), NoticeKind::error);
        co_return;
    }
    const std::shared_ptr<ShowcaseSceneDriver> driver = viewport->sharedDriver();
    if (!driver) {
        exports.end();
        co_return;
    }

    // Redraws the live view with its current state after the export has used the driver. With a
    // dead guard the viewport pointer may dangle, so it is not touched.
    auto presentLive = [&]() {
        if (guardedLife && !guarded) return;
        viewport->presentCurrent();
    };

    std::optional<std::string> written;
    // The failure is kept rather than handled in the catch block, so that success, cancel and
    // failure all pass through the same end() and presentLive() below.
    std::exception_ptr failure;
    try {
        std::shared_ptr<ShowcaseExporter> exporter = seams.exporterFor(*driver);
        if (kind == ShowcaseExportKind::frame) {
            written = co_await exporter->exportFrame(*timeline, *stage, playheadMs, *path, resolution, antialiasing);
        } else {
            // These callbacks refer to locals of this coroutine, which stay alive because it is
            // suspended on the export until that finishes.
            auto onFinishing = [&exports]() { exports.finishing(); };
            auto onProgress = [&exports](int done, int all) { exports.progress(done, all); };
            written = co_await exporter->exportVideo(*timeline, *stage, token, onFinishing, onProgress, *path,
                                                     resolution, antialiasing);
        }
    } catch (...) {
        failure = std::current_exception();
    }

    exports.end();
    presentLive();
    if (failure) {
        reportError(container, failure);
        showTessarynNotice(showcaseExportErrorMessage(failure), NoticeKind::error);
        co_return;
    }
    // No path and no exception means the export was cancelled.
    if (!written) {
        showTessarynNotice(localized("Export cancelled"), NoticeKind::info);
        co_return;
    }
    if (std::shared_ptr<AnalyticsService> analytics = analyticsOrNullFrom(container)) {
        std::string format = kind == ShowcaseExportKind::frame ? "showcase_frame" : "showcase_video";
        static_cast<void>(analytics->trackExportCompleted(std::move(format)));
    }
    // Raised before the saved notice, which stays on top, last first: each new notice goes above
    // the others, so they read in the layers' order.
    const std::vector<std::string> coarser = seams.coarserFilters ? seams.coarserFilters() : std::vector<std::string>{};
    // With sentences A and B, B is raised first, then A, then the saved notice, so the stack reads
    // saved, A, B from the top.
    for (auto sentence = coarser.rbegin(); sentence != coarser.rend(); ++sentence)
        showTessarynNotice(QString::fromStdString(*sentence), NoticeKind::warning);
    // Copied because the notice's button can be pressed after this coroutine has ended.
    const std::string shown = *written;
    showTessarynNotice(
        localized("Saved \"%@\"", {fileNameOf(shown)}), NoticeKind::success,
        NoticeAction{localized("Show"), [shown]() { static_cast<void>(ShellService::revealInFileManager(shown)); }});
}

}  // namespace vd
