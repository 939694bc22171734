/*
 * Runs the render tool end to end against fakes and checks its answers, the files it writes and
 * what it leaves behind. A Rig holds the switches and counters, and its tool() wires them into the
 * seams the handler calls: renderer probe, export state, scene lease, exporter and export folder.
 * Each test flips switches, calls the handler and reads the JSON result, or the text of what it
 * threw. The seams point back into the Rig, so a Rig has to outlive its tool. The last test calls
 * the preview scaler directly, without a Rig.
 */
#include "mcp_fake_showcase.h"

#include "framework/providers/provider_container.h"
#include "services/export/showcase/showcase_exporter.h"
#include "services/mcp/protocol/mcp_error.h"
#include "services/mcp/tools/mcp_showcase_render_tool.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace vd {
namespace {

// Writes a blank picture of the export size, or fails, or is cancelled, as told.
class FakeExport : public McpShowcaseExport {
  public:
    bool fail = false;
    std::vector<int64_t> moments;
    // A coroutine, so the throw is stored in the returned task and reaches the tool when it awaits
    // the export. On success the picture has the size the real exporter computes for the timeline
    // and resolution, which lets a test measure the file on disk.
    Task<std::string> exportFrame(ShowcaseTimeline timeline, ShowcaseStage, int64_t tMs, std::string path,
                                  ShowcaseExportResolution resolution) override {
        if (fail) throw std::runtime_error("the GPU went away");
        moments.push_back(tMs);
        QImage image(ShowcaseExporter::sizeOf(timeline, resolution), QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so it is filled before it is saved.
        image.fill(Qt::darkCyan);
        image.save(QString::fromStdString(path), "PNG");
        co_return path;
    }
    // Cancels the token it was handed and returns no path, so an mp4 request follows the tool's
    // cancelled branch without encoding anything.
    Task<std::optional<std::string>> exportVideo(ShowcaseTimeline, ShowcaseStage, VideoExportCancelTokenPtr token,
                                                 std::function<void()>, std::function<void(int, int)>, std::string path,
                                                 ShowcaseExportResolution) override {
        token->cancel();
        co_return std::nullopt;
    }
};

// Members initialise in declaration order: exportState refers into providers, so providers has to
// stay above it.
struct Rig {
    QTemporaryDir folder;
    std::shared_ptr<test::FakeShowcase> showcase = std::make_shared<test::FakeShowcase>();
    ProviderContainer providers;
    ShowcaseExportNotifier& exportState = providers.notifier(showcaseExportProvider);
    ShowcaseRendererAvailability availability = ShowcaseAvailable{};
    bool sceneLoads = true;
    // Why the scene cannot show the design as it is now, when it cannot.
    std::optional<std::string> iconFails;
    bool failExport = false;
    int leased = 0;
    int released = 0;
    std::vector<int64_t> moments;
    // What the design's filters say ran coarser than their picture.
    std::vector<std::string> coarser;

    // The seams read the switches when the handler runs, so a test may change them after building
    // the tool. The showcase pointer is copied here instead: changes to the object it points to
    // are seen, but assigning another pointer later is not.
    McpTool tool() {
        McpShowcaseRenderSeams seams;
        seams.probe = [this]() -> Task<ShowcaseRendererAvailability> { co_return availability; };
        seams.exportState = [this] { return &exportState; };
        seams.lease = [this]() -> Task<std::optional<ShowcaseSceneLease>> {
            // Both failures come before the count, so leased counts just the scenes handed out,
            // each of which owes one release.
            if (!sceneLoads) co_return std::nullopt;
            if (iconFails) throw std::runtime_error(*iconFails);
            ++leased;
            // The driver is the Rig's own address, used as a non-null token. It must never be
            // dereferenced as a driver; exporterFor below ignores it.
            co_return ShowcaseSceneLease{reinterpret_cast<ShowcaseSceneDriver*>(this), [this] { ++released; }};
        };
        seams.exporterFor = [this](ShowcaseSceneDriver*) {
            auto exporter = std::make_unique<FakeExport>();
            exporter->fail = failExport;
            return exporter;
        };
        // This subfolder does not exist at the start and QImage::save makes no directories, so the
        // tool has to create it before exporting.
        seams.exportFolder = [this] { return folder.path().toStdString() + "/mcp_exports/Showcase"; };
        seams.coarserFilters = [this] { return coarser; };
        auto source = showcase;
        return mcpRenderShowcaseTool([source] { return source; }, seams);
    }
};

// What the call threw; a thrown call fails the request as a JSON-RPC error.
Task<std::string> thrown(const McpTool& tool, Json arguments) {
    // Both making the call and awaiting it sit inside the try, so an error from either is caught.
    // An McpError gets the "refused: " prefix to tell it from other exceptions, and an empty
    // string means nothing was thrown.
    try {
        Task<Json> calling = tool.handler(std::move(arguments));
        (void)co_await std::move(calling);
    } catch (const McpError& error) {
        co_return "refused: " + std::string(error.what());
    } catch (const std::exception& error) {
        co_return error.what();
    }
    co_return std::string();
}

// Falls back to an empty string when the result has no structured content or no code, so a
// successful render fails a comparison with an expected code instead of throwing.
std::string codeOf(const Json& result) {
    return result.value("structuredContent", Json::object()).value("code", std::string());
}

TEST(RenderShowcase, HandsBackAPreviewWhileTheFileKeepsItsFullSize) {
    Rig rig;
    rig.showcase->brief = "../Sneaky: app";
    const McpTool tool = rig.tool();
    // No Showcase yet: the starter is made (outside the history) and rendered.
    const Json result = test::runTool(tool, Json{{"resolution", "4k"}, {"timeMs", 1234.6}});
    ASSERT_EQ(result["content"].size(), 2u) << result.dump();
    EXPECT_FALSE(result.contains("isError"));
    EXPECT_FALSE(result.contains("structuredContent"));
    EXPECT_EQ(rig.showcase->seeded, 1);
    EXPECT_TRUE(rig.showcase->done.empty());

    const Json& image = result["content"][0];
    EXPECT_EQ(image["type"], "image");
    EXPECT_EQ(image["mimeType"], "image/png");
    const QImage preview =
        QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(image["data"].get<std::string>())), "PNG");
    // The inline preview is limited by its longer side, 1024, while 4k sets the shorter side of
    // the file, 2160.
    EXPECT_EQ(std::max(preview.width(), preview.height()), 1024);

    const Json details = Json::parse(result["content"][1]["text"].get<std::string>());
    const std::string folder = rig.folder.path().toStdString() + "/mcp_exports/Showcase";
    // The brief becomes a plain file name: the leading dots go, and the slash and colon turn into
    // underscores, so it cannot climb out of the folder. 1234.6 ms rounds to 1235, shown as 1.24s.
    EXPECT_EQ(details["path"], folder + "/_Sneaky_ app showcase 1.24s.png");
    EXPECT_EQ(details["timeMs"], 1235);
    const QImage full(QString::fromStdString(details["path"]));
    EXPECT_EQ(Json({{"width", full.width()}, {"height", full.height()}}), details["size"]);
    EXPECT_EQ(std::min(full.width(), full.height()), 2160);
    EXPECT_FALSE(details.contains("warnings"));
    EXPECT_EQ(rig.leased, 1);
    EXPECT_EQ(rig.released, 1);
    EXPECT_EQ(rig.exportState.state().phase, ShowcaseExportPhase::idle);

    // Past the end renders the last moment; before the start renders 0.
    const int64_t duration = rig.showcase->showcase->settings.durationMs;
    // 1e12 does not fit in 32 bits, so the time has to be clamped before it is narrowed.
    EXPECT_EQ(
        Json::parse(test::runTool(tool, Json{{"timeMs", 1e12}})["content"][1]["text"].get<std::string>())["timeMs"],
        duration);
    EXPECT_EQ(Json::parse(test::runTool(tool, Json{{"timeMs", -5}})["content"][1]["text"].get<std::string>())["timeMs"],
              0);
}

TEST(RenderShowcase, SaysWhichFiltersRanCoarserThanTheirPicture) {
    Rig rig;
    rig.coarser = {
        "Layer photo: Oil Paint ran at 1/2 of the resolution of its 9000 x 9000 picture: its values cost "
        "more than a filter run may take"};
    const Json result = test::runTool(rig.tool(), Json::object());
    ASSERT_EQ(result["content"].size(), 2u) << result.dump();
    // The list is passed on unchanged; with an empty list the key is left out, as the test above
    // checks.
    EXPECT_EQ(Json::parse(result["content"][1]["text"].get<std::string>())["warnings"], Json(rig.coarser));
}

TEST(RenderShowcase, RefusalsAndFailuresLeaveNoSceneOrExportBehind) {
    Rig rig;
    const McpTool tool = rig.tool();
    // The match is case-sensitive, so "4K" is turned down. A bad choice comes back as a tool
    // result, whereas a timeMs of the wrong type throws.
    EXPECT_EQ(test::runTool(tool, Json{{"resolution", "4K"}})["content"][0]["text"], "resolution must be 1080p or 4k");
    EXPECT_EQ(test::runTool(tool, Json{{"format", "gif"}})["content"][0]["text"], "format must be png or mp4");
    EXPECT_EQ(QCoro::waitFor(thrown(tool, Json{{"timeMs", "soon"}})), "timeMs must be a number");

    rig.availability = ShowcaseUnavailable{ShowcaseUnavailableReason::gpu};
    EXPECT_EQ(test::runTool(tool, Json::object())["structuredContent"]["message"],
              "the 3D renderer cannot run here (gpu) - the Showcase needs the desktop app on a machine with a GPU");
    rig.availability = ShowcaseAvailable{};

    // The tool must neither cancel nor reset an export it did not start. The end() below frees the
    // state, without which the later cases would also answer export_running.
    auto userExport = rig.exportState.begin(ShowcaseExportKind::video, 10);
    EXPECT_EQ(codeOf(test::runTool(tool, Json::object())), "export_running");
    EXPECT_EQ(rig.exportState.state().phase, ShowcaseExportPhase::rendering);
    EXPECT_FALSE(userExport->isCancelled());
    rig.exportState.end();

    // Seeding the starter changes the project: the edit gate decides.
    rig.showcase->gate = "the user is mid-gesture on the canvas";
    EXPECT_EQ(QCoro::waitFor(thrown(tool, Json::object())),
              "refused: McpError(-32001): the user is mid-gesture on the canvas");
    // Still empty, so none of the refusals so far has seeded a starter either.
    EXPECT_EQ(rig.showcase->showcase, std::nullopt);
    rig.showcase->gate.reset();

    rig.sceneLoads = false;
    EXPECT_EQ(codeOf(test::runTool(tool, Json::object())), "scene_unavailable");
    rig.sceneLoads = true;
    // A scene whose icon cannot be drawn answers why, never a picture of another design.
    rig.iconFails = "the icon of the design could not be drawn - Flatten needs a canvas with a positive size";
    // The lease throws before an exporter is made, so both formats give the same message, and the
    // export state must return to idle each time.
    for (const char* format : {"png", "mp4"}) {
        const Json unflattened = test::runTool(tool, Json{{"format", format}});
        EXPECT_EQ(codeOf(unflattened), "render_failed");
        EXPECT_EQ(unflattened["structuredContent"]["message"],
                  "the Showcase could not be rendered - the icon of the design could not be drawn - Flatten needs a "
                  "canvas with a positive size");
        EXPECT_EQ(rig.exportState.state().phase, ShowcaseExportPhase::idle);
    }
    rig.iconFails.reset();
    rig.failExport = true;
    const Json failed = test::runTool(tool, Json::object());
    EXPECT_EQ(failed["structuredContent"]["message"], "the Showcase could not be rendered - the GPU went away");
    rig.failExport = false;
    EXPECT_EQ(codeOf(test::runTool(tool, Json{{"format", "mp4"}})), "cancelled");
    EXPECT_EQ(rig.leased, rig.released);
    // Two scenes were handed out: one for the failed png export and one for the cancelled mp4. The
    // missing scene and the two icon failures ended before the count.
    EXPECT_EQ(rig.leased, 2);
    EXPECT_EQ(rig.exportState.state().phase, ShowcaseExportPhase::idle);

    rig.showcase->appIcon = false;
    EXPECT_EQ(codeOf(test::runTool(tool, Json::object())), "not_appicon");
}

TEST(RenderShowcase, PreviewKeepsSmallPicturesAndScalesLargeOnesToTheLongerSide) {
    const auto png = [](int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    const QByteArray small = png(1024, 300);
    // A longer side of exactly 1024 is within the limit, so the same bytes come back without being
    // encoded again.
    EXPECT_EQ(mcpPreviewPng(small), small);
    const QImage wide = QImage::fromData(mcpPreviewPng(png(3840, 2160)), "PNG");
    // 2160 * 1024 / 3840 = 576; the tall picture gives the same short side, 1215 * 1024 / 2160 =
    // 576.
    EXPECT_EQ(wide.size(), QSize(1024, 576));
    const QImage tall = QImage::fromData(mcpPreviewPng(png(1215, 2160)), "PNG");
    EXPECT_EQ(tall.size(), QSize(576, 1024));
}

}  // namespace
}  // namespace vd
