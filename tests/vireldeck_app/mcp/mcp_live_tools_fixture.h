// The live-tools fixture: the application's providers and a real project, with the MCP SDK
// client driving the server over the bridge. Each test file adds its own tests on it.
#pragma once

#include "app_mcp_server.h"
#include "core/config/preference_store_provider.h"
#include "framework/channels/binary_messenger.h"
#include "framework/prefs/memory_preference_store.h"
#include "layers/effects/layer_effect.h"
#include "support/keep_for_look.h"
#include "support/mcp_client_node.h"
#include "support/pixels_apart.h"
#include "support/png_check.h"
#include "support/python_runner.h"
#include "support/resident_memory.h"
#include "support/showcase_display_fixture.h"
#include "mcp_test_support.h"
#include "support/no_file_dialogs.h"
#include "runner/services/video_encoder.h"
#include "engine/color/icc/icc_profile.h"
#include "services/catalog/design_catalog.h"
#include "engine/color/srgb_icc_profile.h"
#include "services/export/appicon/appicon_export_service.h"
#include "layers/collage/collage_layer.h"
#include "layers/image/image_layer.h"
#include "layers/text/text_layer.h"
#include "services/image/appicon_backdrop_store/appicon_backdrop_store.h"
#include "engine/image/collage_slot_image_cache/collage_slot_image_cache.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "support/image_bytes.h"
#include "services/mcp/endpoint/mcp_endpoint_file.h"
#include "services/mcp/lifecycle/mcp_server_notifier.h"
#include "services/mcp/lifecycle/vireldeck_mcp_tools.h"
#include "services/mcp/protocol/mcp_dispatcher.h"
#include "services/mcp/protocol/mcp_instructions.h"
#include "services/mcp/protocol/mcp_resource_registry.h"
#include "services/mcp/server/mcp_server.h"
#include "services/mcp/tools/mcp_showcase_render_tool.h"
#include "services/mcp/tools/mcp_showcase_tools.h"
#include "services/storage/storage_test_support.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/edit_gate/editor_command_bridge.h"
#include "state/sessions/document_session_manager.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/studio/appicon_studio_controller.h"
#include "engine/project_archive/project_archive_saver.h"
#include "framework/storage/app_data_directory.h"
#include "services/vireldeck/vireldeck_package.h"
#include "support/test_paths.h"
#include "vireldeck_app/app/autosave_writer.h"
#include "vireldeck_app/app/engine_installs.h"
#include "vireldeck_app/app/mcp_project_tools.h"
#include "vireldeck_app/app/showcase_seam_overrides.h"
#include "vireldeck_app/app/mcp_showcase_access.h"
#include "vireldeck_app/app/new_project_document.h"
#include "vireldeck_app/app/vireldeck_project.h"

#include <QCoro/QCoroTask>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace vd::test {

namespace fs = std::filesystem;

class McpLiveTools : public AppDataFolders {
  protected:
    static constexpr const char* kClientMissing = kMcpClientMissing;

    // node's path when it and the MCP client SDK are installed, else empty: the test skips.
    static QString clientNode() { return mcpClientNode(sourcePath(VD_MCP_CLIENT_DIR)); }

    void SetUp() override {
        AppDataFolders::SetUp();
        std::vector<Override> overrides{
            preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()),
            newProjectDocumentOverride()};
        for (Override& seam : documentSessionSeamOverrides()) overrides.push_back(std::move(seam));
        for (Override& seam : showcaseSeamOverrides()) overrides.push_back(std::move(seam));
        for (Override& seam : localShowcaseAssetOverrides()) overrides.push_back(std::move(seam));
        for (Override& tools : mcpProjectToolOverrides([this] { return project.get(); }))
            overrides.push_back(std::move(tools));
        for (Override& seam : moreOverrides()) overrides.push_back(std::move(seam));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        installEngine(*container);
        project = std::make_unique<VireldeckProject>(*container, std::make_unique<NoDialogs>(), root / "media");
        QCoro::waitFor(project->newProject());
        // What the editor runtime publishes once it exists: the context Showcase steps run in.
        studio = std::make_unique<AppIconStudioControllerEdits>(container->notifier(appIconStudioProvider));
        CommandContext context;
        context.appIconStudio = studio.get();
        container->notifier(editorCommandBridgeProvider).publish(context);
    }
    void TearDown() override {
        // The catalog load the engine started is the process's own; a test that ends first would
        // leave its coroutine suspended on the disk read.
        QCoro::waitFor(DesignCatalog::ensureLoaded());
        project.reset();
        container.reset();
        AppDataFolders::TearDown();
    }

    // A test's own seams, for providers the fixture leaves as they are.
    virtual std::vector<Override> moreOverrides() { return {}; }

    fs::path exportFolder() const { return normal / "mcp_exports" / "Showcase"; }

    // Runs the calls through the MCP SDK client over the bridge against a server on this
    // fixture's providers; the frames the renders among them wrote, in order (RGB32).
    std::vector<QImage> renderedThroughClient(const QString& node, const Json& calls) {
        const std::unique_ptr<McpServer> server = test::startAppMcpServer(*container);
        EXPECT_TRUE(McpEndpointFile::write(*server->token(), server->url(), root.string()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(root.string()));
        QProcess process;
        process.setProcessEnvironment(environment);
        const int code =
            test::runProcess(process, node,
                             {sourcePath(VD_MCP_CLIENT_DIR "/mcp_client.mjs"), node, sourcePath(VD_MCP_BRIDGE_SCRIPT),
                              "get_showcase", QString::fromStdString(calls.dump())},
                             400000);
        EXPECT_EQ(code, 0) << process.readAllStandardError().toStdString();
        const auto answer = nlohmann::json::parse(process.readAllStandardOutput().toStdString(), nullptr, false);
        const auto results = answer.is_object() ? answer["calls"] : nlohmann::json::array();
        EXPECT_EQ(results.size(), calls.size()) << answer.dump().substr(0, 4000);
        std::vector<QImage> frames;
        for (size_t i = 0; i < results.size(); ++i) {
            EXPECT_FALSE(results[i].value("isError", false)) << i << ": " << results[i].dump().substr(0, 2000);
            if (calls[i]["name"] != "render_appicon_showcase" || !results[i].contains("content")) continue;
            const std::string path =
                nlohmann::json::parse(results[i]["content"][1]["text"].get<std::string>())["path"].get<std::string>();
            frames.push_back(QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32));
        }
        return frames;
    }

    static Json call(const std::string& name, Json arguments) {
        return Json{{"name", name}, {"arguments", std::move(arguments)}};
    }

    // A timeline that holds the orbit still, with icon as the Showcase's own icon picture when given.
    static Json stillTimeline(const QString& icon = {}) {
        const Json key = Json{{"t", 0}, {"e", "linear"}, {"v", Json::object()}};
        Json timeline{{"v", 1}, {"tracks", Json{{"orbit", Json::array({key})}}}};
        if (!icon.isEmpty()) timeline["settings"] = Json{{"iconImage", icon.toStdString()}};
        return Json{{"timeline", timeline}};
    }

    // The design's frame renders like the reference frame (at most 100 pixels beyond 6 levels on
    // any channel), and the blank icon's frame visibly does not. With VD_KEEP_RENDER set, both
    // frames are kept there under keptName.
    static void expectLikeReference(const QImage& design, const QImage& reference, const QImage& blank,
                                    const char* what, const std::string& keptName) {
        keepForLook(design, QString::fromStdString(keptName));
        keepForLook(reference, QString::fromStdString(keptName + "_reference"));
        ASSERT_FALSE(design.isNull());
        ASSERT_EQ(design.size(), reference.size());
        ASSERT_EQ(design.size(), blank.size());
        const int64_t designFar = pixelsApart(design, reference, 6), blankFar = pixelsApart(blank, reference, 6);
        std::printf("%s: %lld pixels beyond 6 levels; a blank icon: %lld\n", what, static_cast<long long>(designFar),
                    static_cast<long long>(blankFar));
        EXPECT_LE(designFar, 100) << "the design renders like its reference";
        EXPECT_GT(blankFar, 2000) << "a blank icon renders visibly differently";
    }

    // The three renders the compositor tests compare: the opened design, then the reference
    // picture and a white one as the Showcase's own icon.
    std::vector<QImage> designReferenceAndBlank(const QString& node, const QString& designed, const QString& expected,
                                                const QString& white) {
        return renderedThroughClient(
            node, Json::array({call("open_project", Json{{"path", designed.toStdString()}}),
                               call("set_showcase_timeline", stillTimeline()),
                               call("render_appicon_showcase", Json{{"timeMs", 0}}),
                               call("set_showcase_timeline", stillTimeline(expected)),
                               call("render_appicon_showcase", Json{{"timeMs", 0}}),
                               call("set_showcase_timeline", stillTimeline(white)),
                               call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    }

    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<VireldeckProject> project;
    std::unique_ptr<AppIconStudioControllerEdits> studio;
};

}  // namespace vd::test
