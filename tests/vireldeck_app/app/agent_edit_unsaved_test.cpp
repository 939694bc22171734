// An agent's edit over the MCP tools, seen by the root screen over the real project: the window
// title and the title dot show it, and every road that would replace the project asks first.
#include "core/config/preference_store_provider.h"
#include "core/theme/app_fonts.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "services/mcp/lifecycle/mcp_server_notifier.h"
#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "services/storage/storage_test_support.h"
#include "state/edit_gate/editor_command_bridge.h"
#include "state/sessions/document_session_manager.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/studio/appicon_studio_controller.h"
#include "support/shipped_showcase_catalog.h"
#include "support/test_paths.h"
#include "title_only_editor.h"
#include "ui/widgets/tessaryn_dialog.h"
#include "ui/widgets/tessaryn_notice_controller.h"
#include "ui/widgets/tessaryn_pressable.h"
#include "ui/window/window_manager.h"
#include "vireldeck_app/app/app_exit_gate.h"
#include "vireldeck_app/app/mcp_project_tools.h"
#include "vireldeck_app/app/new_project_document.h"
#include "vireldeck_app/app/showcase_seam_overrides.h"
#include "vireldeck_app/app/vireldeck_home.h"
#include "vireldeck_app/app/vireldeck_project.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

struct CountedDialogs : VireldeckFileDialogs {
    int openPicks = 0;
    Task<std::optional<QString>> pickSavePath(QString) override { co_return std::nullopt; }
    Task<std::optional<QString>> pickOpenPath() override {
        ++openPicks;
        co_return std::nullopt;
    }
};

bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000) QTest::qWait(10);
    return done();
}

class AgentEditUnsaved : public test::AppDataFolders {
  protected:
    void SetUp() override {
        AppDataFolders::SetUp();
        loadAppFonts(QDir(test::assetsDir()).filePath("fonts"));
        AppExitGate::resetForTesting();
        const ShowcaseAssetCatalog catalog = test::shippedShowcaseCatalog();
        std::vector<Override> overrides{
            preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()),
            newProjectDocumentOverride(),
            showcaseLatestCatalogProvider.overrideWithValue(std::optional<ShowcaseAssetCatalog>(catalog))};
        for (Override& seam : documentSessionSeamOverrides()) overrides.push_back(std::move(seam));
        for (Override& seam : showcaseSeamOverrides()) overrides.push_back(std::move(seam));
        for (Override& tools : mcpProjectToolOverrides([this] { return project.get(); }))
            overrides.push_back(std::move(tools));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        auto counted = std::make_unique<CountedDialogs>();
        dialogs = counted.get();
        project = std::make_unique<VireldeckProject>(*container, std::move(counted), root / "media");
        // The context the editor runtime publishes, in which the agent's Showcase steps run.
        studio = std::make_unique<AppIconStudioControllerEdits>(container->notifier(appIconStudioProvider));
        CommandContext context;
        context.appIconStudio = studio.get();
        container->notifier(editorCommandBridgeProvider).publish(context);

        top = std::make_unique<QWidget>();
        top->resize(1000, 700);
        new QVBoxLayout(top.get());
        window = std::make_unique<WindowManager>(top.get());
    }

    void TearDown() override {
        for (const TessarynNotice& notice : TessarynNoticeController::instance().notices())
            TessarynNoticeController::instance().close(notice.id);
        top.reset();
        window.reset();
        project.reset();
        studio.reset();
        container.reset();
        AppExitGate::resetForTesting();
        AppDataFolders::TearDown();
    }

    Json callTool(const std::string& name, Json arguments = Json::object()) {
        for (const McpTool& tool : container->read(mcpToolDefinitionsProvider).tools)
            if (tool.name == name) return QCoro::waitFor(tool.handler(std::move(arguments)));
        ADD_FAILURE() << "no tool " << name;
        return Json();
    }

    TessarynDialogShell* prompt() const {
        for (TessarynDialogShell* shell : top->findChildren<TessarynDialogShell*>())
            if (shell->isVisible()) return shell;
        return nullptr;
    }

    QString pathOf(const char* name) const { return QString::fromStdString((root / name).string()); }

    std::unique_ptr<ProviderContainer> container;
    CountedDialogs* dialogs = nullptr;
    std::unique_ptr<VireldeckProject> project;
    std::unique_ptr<AppIconStudioControllerEdits> studio;
    std::unique_ptr<QWidget> top;
    std::unique_ptr<WindowManager> window;
};

TEST_F(AgentEditUnsaved, EveryRoadAsksAndAnAgentsSaveClearsTheStar) {
    QCoro::waitFor(project->newProject());
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(pathOf("Other.vireldeck"), true)));
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(pathOf("Launch.vireldeck"), true)));
    auto* home = new VireldeckHome(*container, *window, *project, {.makeEditor = test::titleOnlyEditor()}, top.get());
    top->layout()->addWidget(home);
    top->show();
    EXPECT_EQ(top->windowTitle().toStdString(), "Launch - Vireldeck");

    const Json key = Json{{"t", 0}, {"e", "linear"}, {"v", Json::object()}};
    const Json edited = callTool("set_showcase_timeline",
                                 Json{{"timeline", Json{{"v", 1}, {"tracks", Json{{"orbit", Json::array({key})}}}}}});
    ASSERT_FALSE(edited.value("isError", false)) << edited.dump();
    EXPECT_TRUE(project->isDirty());
    EXPECT_EQ(top->windowTitle().toStdString(), "Launch* - Vireldeck");
    EXPECT_TRUE(home->projectTitle()->showsDirtyDot());

    struct Road {
        const char* name;
        std::function<void()> take;
    };
    const QString other = pathOf("Other.vireldeck");
    const std::vector<Road> roads{
        {"a further start", [&] { home->openPath(other, VireldeckOpenSource::finder); }},
        {"the recent list", [&] { home->openPath(other, VireldeckOpenSource::recent); }},
        {"a drop", [&] { home->onDrop({other}); }},
        {"File > Open", [&] { home->openWithDialog(); }},
        {"File > New", [&] { home->newProject(); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        road.take();
        ASSERT_TRUE(waitUntil([&] { return prompt() != nullptr; }));
        ASSERT_EQ(prompt()->actionButtons().size(), 3u);
        QTest::mouseClick(prompt()->actionButtons()[1], Qt::LeftButton);  // Cancel
        ASSERT_TRUE(waitUntil([&] { return home->idle() && prompt() == nullptr; }));
        EXPECT_EQ(project->filePath(), pathOf("Launch.vireldeck"));
        EXPECT_TRUE(project->isDirty());
    }
    EXPECT_EQ(dialogs->openPicks, 0) << "a cancelled question shows no open panel";

    // The agent's own road refuses rather than asks: unsaved work is never discarded from there.
    const Json refused = callTool("open_project", Json{{"path", other.toStdString()}});
    EXPECT_EQ(refused.value("structuredContent", Json::object()).value("code", ""), "unsaved_changes")
        << refused.dump();
    EXPECT_EQ(project->filePath(), pathOf("Launch.vireldeck"));

    // Saved by the agent, the project is clean, and the window says so at once.
    const Json saved = callTool("save_project");
    ASSERT_FALSE(saved.value("isError", false)) << saved.dump();
    EXPECT_FALSE(project->isDirty());
    EXPECT_EQ(top->windowTitle().toStdString(), "Launch - Vireldeck");
    EXPECT_FALSE(home->projectTitle()->showsDirtyDot());

    // Clean now, a further start switches without asking.
    home->openPath(other, VireldeckOpenSource::finder);
    ASSERT_TRUE(waitUntil([&] { return home->idle() && project->filePath() == other; }));
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(top->windowTitle().toStdString(), "Other - Vireldeck");
}

}  // namespace
}  // namespace vd
