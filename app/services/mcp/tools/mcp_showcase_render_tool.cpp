/*
 * Turns one tool call into one written file: checks that the call can be served, takes the one
 * export state and a scene, and runs an exporter over that scene. render does the refusing, finds
 * or seeds the design and holds the two shared resources, while renderWithScene does the work
 * between taking and returning them. Once begin has given a token, each way out has to reach
 * state->end(), after the lease has been released. A png comes back as a scaled picture with
 * details, an mp4 as its path and figures.
 */
#include "services/mcp/tools/mcp_showcase_render_tool.h"

#include "engine/image/decode/srgb_decode.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"
#include "services/export/showcase/showcase_export_size.h"
#include "services/export/showcase/showcase_exporter.h"
#include "services/mcp/protocol/mcp_error.h"
#include "services/mcp/protocol/mcp_tool_result.h"
#include "services/mcp/tools/mcp_render_request.h"
#include "services/mcp/tools/mcp_screen_warnings.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <variant>

namespace vd {
namespace {

// In pixels. Only the copy inside the answer is held to this; the written file keeps the full
// export size.
constexpr int kPreviewSide = 1024;

Json sizeJson(QSize size) {
    return Json{{"width", size.width()}, {"height", size.height()}};
}

// The switch has no default, so a compiler that checks enum switches can point at a reason added
// later; until it gets a case, it reads "unknown" in the answer.
std::string reasonName(const ShowcaseUnavailable& unavailable) {
    switch (unavailable.reason) {
        case ShowcaseUnavailableReason::web:
            return "web";
        case ShowcaseUnavailableReason::gpu:
            return "gpu";
    }
    return "unknown";
}

// An exception_ptr can only be read by throwing it again. It must not be null, which
// rethrow_exception does not allow; both callers of renderFailed test for that first. Something
// thrown that is not a std::exception has no text to show and becomes "unknown failure".
std::string messageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
    }
    return "unknown failure";
}

// The agent hears why the render failed; the log also names the step that failed.
Json renderFailed(std::string_view step, const std::exception_ptr& failure) {
    logDebug("[showcase]", failureText(step, failure));
    return mcpCodedErrorResult("the Showcase could not be rendered - " + messageOf(failure), "render_failed");
}

// The brief's name is made safe before it is joined, and the result must still be a .png or .mp4
// directly inside the export folder, under a name no earlier render holds.
std::string outputFile(const std::string& folder, const std::string& briefName, ShowcaseMcpFormat format,
                       int64_t timeMs) {
    const std::string file = mcpUnusedRenderFile(mcpShowcaseRenderFile(folder, briefName, format, timeMs));
    const std::filesystem::path path(file);
    const std::string extension = path.extension().string();
    // Paths compare element by element, not on disk, so the folder has to come without a trailing
    // separator: "/a/b/" has an empty last element and would not equal the parent "/a/b". The
    // extension test is case sensitive.
    if (path.parent_path() != std::filesystem::path(folder) || (extension != ".png" && extension != ".mp4"))
        throw std::runtime_error("the output file would leave the export folder");
    return file;
}

// The answer's warnings: the filters that ran coarser than their picture, when any did.
void addCoarserFilters(const McpShowcaseRenderSeams& seams, Json& answer) {
    // Called after the export has been awaited, as it tells what that export ran. The seam may be
    // left empty, which counts as no filter. Line order matters to the callers too: "warnings" is
    // assigned outright here, so mcpAddWarnings has to come afterwards or the missing screens
    // would be overwritten.
    const std::vector<std::string> coarser = seams.coarserFilters ? seams.coarserFilters() : std::vector<std::string>{};
    if (!coarser.empty()) answer["warnings"] = coarser;
}

// Steps that may fail while the scene is leased: exporter, folder, export and answer.
Task<Json> renderWithScene(McpShowcaseRenderSeams seams, ShowcaseSceneDriver* driver, ShowcaseTimeline timeline,
                           ShowcaseStage stage, McpRenderRequest request, int64_t moment, int frames,
                           std::string briefName, VideoExportCancelTokenPtr token, ShowcaseExportNotifier* state,
                           std::vector<std::string> missingScreens) {
    // The exporter lives in this coroutine's frame and so outlasts the export it is awaiting. A
    // missing exporter or folder throws rather than answers, and render turns that into
    // "render_failed" after giving the scene back.
    std::unique_ptr<McpShowcaseExport> exporter = seams.exporterFor ? seams.exporterFor(driver) : nullptr;
    if (!exporter) throw std::runtime_error("no exporter for the scene");
    const std::string folder = seams.exportFolder ? seams.exportFolder() : std::string();
    if (folder.empty()) throw std::runtime_error("no export folder");
    std::filesystem::create_directories(folder);
    const ShowcaseExportResolution resolution =
        request.fourK ? ShowcaseExportResolution::p4k : ShowcaseExportResolution::p1080;
    // Taken before the timeline is moved into the exporter; afterwards its settings can no longer
    // be relied on.
    const QSize size = ShowcaseExporter::sizeOf(timeline, resolution);
    const std::string file = outputFile(folder, briefName, request.format, moment);

    if (request.format == ShowcaseMcpFormat::mp4) {
        // Copied out for the answer, because the next statement moves the timeline away.
        const int64_t durationMs = timeline.settings.durationMs;
        const int fps = timeline.settings.fps;
        Task<std::optional<std::string>> exporting = exporter->exportVideo(
            std::move(timeline), std::move(stage), token, [state] { state->finishing(); },
            [state](int done, int total) { state->progress(done, total); }, file, resolution);
        const std::optional<std::string> written = co_await std::move(exporting);
        // An empty result means the token was cancelled, not that something failed, so it gets its
        // own code. It is an ordinary return, and render still releases the scene and ends the
        // export state.
        if (!written) co_return mcpCodedErrorResult("the export was cancelled", "cancelled");
        Json answer = Json::object();
        answer["path"] = *written;
        answer["frames"] = frames;
        answer["durationMs"] = durationMs;
        answer["fps"] = fps;
        answer["size"] = sizeJson(size);
        addCoarserFilters(seams, answer);
        mcpAddWarnings(answer, missingScreens);
        co_return mcpJsonToolResult(answer);
    }

    Task<std::string> exporting =
        exporter->exportFrame(std::move(timeline), std::move(stage), moment, file, resolution);
    const std::string written = co_await std::move(exporting);
    // Read, decoded, scaled and encoded again on a worker: some hundred milliseconds for a 4k frame.
    Task<QByteArray> previewing = WorkerPool::shared().run(
        [](QByteArray path) {
            // The frame is read back from the file, so the preview shows what was written. The
            // path travels as UTF-8 bytes in both directions.
            QFile read(QString::fromUtf8(path));
            if (!read.open(QIODevice::ReadOnly)) throw std::runtime_error("the written frame could not be read");
            return mcpPreviewPng(read.readAll());
        },
        QByteArray::fromStdString(written));
    const QByteArray preview = co_await previewing;
    Json details = Json::object();
    details["path"] = written;
    details["timeMs"] = moment;
    details["size"] = sizeJson(size);
    addCoarserFilters(seams, details);
    mcpAddWarnings(details, missingScreens);
    Json content = Json::array();
    // A png answer has two blocks: the picture, in base64 because JSON cannot carry raw bytes, and
    // the details as JSON text. The full-size file is reached through "path" in the second block.
    content.push_back(Json{{"type", "image"}, {"data", preview.toBase64().toStdString()}, {"mimeType", "image/png"}});
    content.push_back(Json{{"type", "text"}, {"text", details.dump(2)}});
    co_return Json{{"content", content}};
}

// Everything that can be refused without a scene is checked before state->begin, so those paths
// may simply return. After begin, each path has to end the state. The parameters are taken by
// value because the coroutine runs on after its caller's arguments are gone.
Task<Json> render(McpShowcaseSource source, McpShowcaseRenderSeams seams, Json arguments) {
    const auto showcase = source ? source() : nullptr;
    if (!showcase || !showcase->isAppIcon()) co_return mcpNotAppIconResult();
    const auto parsed = parseMcpRenderRequest(arguments);
    // The parser gives either a request or a ready refusal, which is passed on as it is.
    if (const Json* refused = std::get_if<Json>(&parsed)) co_return *refused;
    const McpRenderRequest request = std::get<McpRenderRequest>(parsed);

    // Missing seams are a wiring mistake of the application and nothing the client can correct,
    // hence an exception instead of a coded result.
    if (!seams.probe || !seams.exportState) throw std::runtime_error("the render tool has no renderer");
    Task<ShowcaseRendererAvailability> probing = seams.probe();
    const ShowcaseRendererAvailability availability = co_await std::move(probing);
    if (const auto* unavailable = std::get_if<ShowcaseUnavailable>(&availability)) {
        co_return mcpCodedErrorResult("the 3D renderer cannot run here (" + reasonName(*unavailable) +
                                          ") - the Showcase needs the desktop app on a machine with a GPU",
                                      "renderer_unavailable");
    }
    ShowcaseExportNotifier* state = seams.exportState();
    // An early look that spares the work below and, above all, keeps a refused call from seeding a
    // starter into the project. It claims nothing: several awaits follow, and another export may
    // start during them, which the token test after begin catches.
    if (state->state().phase != ShowcaseExportPhase::idle)
        co_return mcpCodedErrorResult("a Showcase export is already running", "export_running");

    Task<ShowcaseAssetCatalog> loading = showcase->catalog();
    const ShowcaseAssetCatalog catalog = co_await std::move(loading);
    std::optional<ShowcaseTimeline> current = showcase->current();
    if (!current) {
        // An icon that is late gives the starter the default backdrop; the scene's own wait for
        // the icon, below, says why when the render cannot show it.
        Task<ShowcaseTimeline> starting = mcpShowcaseStarter(*showcase, catalog);
        current = co_await std::move(starting);
        // Seeding changes the project, so it passes the edit gate although rendering does not.
        if (auto refusal = showcase->seedStarter(*current)) throw McpError(mcp_code::editRefused, *refusal);
    }
    const ShowcaseTimeline timeline = *current;
    const ShowcaseCatalogEntry* device = catalog[timeline.settings.deviceId];
    if (!device) {
        co_return mcpCodedErrorResult("unknown device \"" + timeline.settings.deviceId + "\"", "unknown_asset");
    }
    Task<std::vector<std::string>> looking = mcpMissingScreenWarnings(timeline.settings, device);
    std::vector<std::string> missingScreens = co_await std::move(looking);
    ShowcaseStage stage = showcaseStageInCatalog(catalog.entries(), *device, timeline.settings.iconPlacement);
    // A moment outside the video is moved to its nearest end: with a duration of 6000 ms, 9000
    // renders 6000 and -5 renders 0.
    const int64_t moment = std::clamp<int64_t>(request.timeMs, 0, timeline.settings.durationMs);
    const bool video = request.format == ShowcaseMcpFormat::mp4;
    // Serves both as the total the export state is started with and as "frames" in an mp4 answer.
    // A still picture counts as one.
    const int frames =
        video ? static_cast<int>(showcaseFrameTimes(timeline.settings.durationMs, timeline.settings.fps).size()) : 1;
    // This is the actual claim. No token means that another export got in since the idle test, and
    // since nothing was taken then, there is nothing to end.
    VideoExportCancelTokenPtr token =
        state->begin(video ? ShowcaseExportKind::video : ShowcaseExportKind::frame, frames);
    if (!token) co_return mcpCodedErrorResult("a Showcase export is already running", "export_running");

    std::optional<ShowcaseSceneLease> lease;
    std::exception_ptr leaseFailure;
    if (seams.lease) {
        try {
            Task<std::optional<ShowcaseSceneLease>> leasing = seams.lease();
            lease = co_await std::move(leasing);
        } catch (...) {
            // Kept instead of answered here, so that the one block below does the clean-up for a
            // lease that threw, came back empty or has no driver.
            leaseFailure = std::current_exception();
        }
    }
    if (!lease || !lease->driver) {
        // A lease without a driver is still a lease and has to be given back. The release function
        // itself may be empty.
        if (lease && lease->release) lease->release();
        state->end();
        // A scene that comes up but cannot show the design as it is says why (its icon could not be
        // drawn, in time or at all): a picture of another design would be wrong.
        if (leaseFailure) co_return renderFailed("mcp render scene", leaseFailure);
        co_return mcpCodedErrorResult("the 3D scene could not be loaded", "scene_unavailable");
    }

    Json answer;
    std::exception_ptr failure;
    // Nothing may leave this block by exception, or the release and end below would be skipped and
    // later calls would be told that an export is running.
    try {
        Task<Json> rendering = renderWithScene(seams, lease->driver, timeline, std::move(stage), request, moment,
                                               frames, showcase->briefName(), token, state, std::move(missingScreens));
        answer = co_await std::move(rendering);
    } catch (...) {
        failure = std::current_exception();
    }
    // However the render ended, the scene goes back (or away) and the export state is idle again.
    if (lease->release) lease->release();
    // Comes after the release, so the state does not read idle while this render still holds its
    // scene.
    state->end();
    if (failure) co_return renderFailed("mcp render", failure);
    co_return answer;
}

}  // namespace

// The pixel size is asked first, and a picture that is small enough is returned without being
// decoded or encoded again.
QByteArray mcpPreviewPng(const QByteArray& png) {
    const QSize size = decodedSizeOf(png);
    const int longer = std::max(size.width(), size.height());
    if (!size.isValid() || longer <= kPreviewSide) return png;
    DecodeOptions options;
    // Only the longer side is set: 3840 x 2160 gets targetWidth 1024 and 2160 x 3840 gets
    // targetHeight 1024. A square picture goes by its width.
    if (size.width() >= size.height())
        options.targetWidth = kPreviewSide;
    else
        options.targetHeight = kPreviewSide;
    QImage image;
    try {
        // Only a decoding error falls back to the unchanged bytes; any other exception goes on to
        // the caller.
        image = decodeImageSrgbSync(png, options);
    } catch (const ImageDecodeError&) {
        return png;
    }
    QByteArray out;
    QBuffer writer(&out);
    writer.open(QIODevice::WriteOnly);
    image.save(&writer, "PNG");
    return out;
}

McpTool mcpRenderShowcaseTool(McpShowcaseSource source, McpShowcaseRenderSeams seams) {
    McpTool tool;
    tool.name = "render_appicon_showcase";
    tool.description =
        "Renders the active icon's Showcase through the real 3D renderer. `png`: the frame at `timeMs` (default 0), "
        "written in full and handed back as an image to look at. `mp4`: the whole video, written as a file; its "
        "absolute path comes back. Files land in mcp_exports/Showcase under the app's support directory. A render "
        "right after open_project or an edit first waits (up to 60 s) until the device screen shows the project's "
        "current icon, home screen and wallpaper; when the icon cannot be drawn, or not in time, the call fails "
        "with an error naming the reason rather than answer a picture of anything else. Refused "
        "where the 3D renderer cannot run (the web, no GPU) and while an export is already running. A video takes "
        "minutes and this call answers only once its file is written: measured on an 8-core machine with software "
        "OpenGL (no graphics card) while busy with other work, an MP4 took about 85 s per second of video at "
        "1080p and 280 s at 4k. Allow the call a long time-out. When one of the design's filters has values too "
        "costly to run on its whole picture, it runs on a coarser one and `warnings` says which; a screen picture or "
        "video whose file is not there is rendered as the App icon home screen, and `warnings` says that too.";
    Json properties = Json::object();
    properties["format"] =
        Json{{"type", "string"}, {"enum", Json::array({"png", "mp4"})}, {"description", "Default png."}};
    properties["timeMs"] = Json{{"type", "number"}, {"description", "png only: the moment, 0..duration."}};
    properties["resolution"] = Json{{"type", "string"},
                                    {"enum", Json::array({"1080p", "4k"})},
                                    {"description", "By the short side. Default 1080p."}};
    // Nothing is listed as required, so a call with no arguments is valid and gets the defaults.
    tool.inputSchema = Json{{"type", "object"}, {"properties", properties}};
    // The handler keeps its own copies of source and seams, since it is called long after this
    // function has returned. It passes copies on to render, so a running render does not depend on
    // the tool object.
    tool.handler = [source, seams](Json arguments) { return render(source, seams, std::move(arguments)); };
    return tool;
}

}  // namespace vd
