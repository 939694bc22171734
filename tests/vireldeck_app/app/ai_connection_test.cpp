// The application menu's AI connection and About, as a user meets them: the File menu item opens
// the connection dialog, Start there runs the server and writes the endpoint file, and the real
// MCP client reaches it over the shipped bridge script; About shows the build's version.
#include "home_fixture.h"

#include "core/config/package_info.h"
#include "mcp_test_support.h"
#include "services/mcp/endpoint/mcp_endpoint_file.h"
#include "services/mcp/lifecycle/mcp_server_notifier.h"
#include "state/services/analytics_providers.h"
#include "support/mcp_client_node.h"
#include "support/test_paths.h"
#include "ui/mcp/mcp_connection_dialog.h"
#include "vireldeck_app/app/mcp_project_tools.h"

#include <nlohmann/json.hpp>

#include <QAction>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace vd::test {
namespace {

QAction* menuItem(QMenuBar& bar, int menu, const QString& label) {
    for (QAction* action : bar.actions().at(menu)->menu()->actions())
        if (action->text() == label) return action;
    return nullptr;
}

class ShellDialogsTest : public HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        ASSERT_TRUE(userHome.isValid());
        McpServerConfig config = liveMcpServerConfig();
        config.options.port = 0;
        config.home = [folder = userHome.path().toStdString()] { return std::optional<std::string>(folder); };
        config.placeBridge = nullptr;
        std::vector<Override> overrides{preferenceStoreProvider.overrideWithValue(std::shared_ptr<PreferenceStore>(prefs)),
                                        appVersionProvider.overrideWithValue(PackageInfo::current().version),
                                        mcpServerConfigProvider.overrideWithValue(config)};
        for (Override& tools : mcpProjectToolOverrides([] { return nullptr; })) overrides.push_back(std::move(tools));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        project.session = true;
        hooks.aiConnection = [this] { showMcpConnectionDialog(top.get(), *container); };
    }
    void TearDown() override {
        QCoro::waitFor(container->notifier(mcpServerProvider).stop());
        HomeTest::TearDown();
    }
    QString shot(const QString& name) const { return QDir(outputDir("vireldeck_app_app")).filePath(name); }

    QTemporaryDir userHome;
};

TEST_F(ShellDialogsTest, TheFileMenuStartsTheAiConnectionThatARealClientReaches) {
    build();
    // The home rebuilds its menus when the recent files have been read: open the File menu once
    // the bar has settled (the same menu over a few rounds of events).
    QPointer<QMenu> file;
    for (int still = 0, round = 0; still < 5 && round < 500; ++round) {
        QTest::qWait(10);
        QMenu* now = home->menuBar()->actions().at(1)->menu();
        still = now == file ? still + 1 : 0;
        file = now;
    }
    QAction* item = menuItem(*home->menuBar(), 1, "Start AI Connection…");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    file->popup(top->mapToGlobal(QPoint(60, 30)));
    QTest::qWait(50);
    ASSERT_FALSE(file.isNull()) << "the File menu stays while it is open";
    file->grab().save(shot("menu_file_ai_connection.png"));
    file->hide();

    item->trigger();
    McpConnectionBody* body = nullptr;
    ASSERT_TRUE(waitFor([&] { return (body = top->findChild<McpConnectionBody*>()) != nullptr; }));
    QTest::qWait(50);
    top->grab().save(shot("ai_connection_stopped.png"));
    auto* start = body->findChild<TessarynPressable*>("button.start");
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return container->read(mcpServerProvider).running; }, 10000));
    const std::string endpoint = McpEndpointFile::pathIn(userHome.path().toStdString());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(endpoint)));
    ASSERT_TRUE(waitFor([&] { return menuItem(*home->menuBar(), 1, "AI Connection…") != nullptr; }));
    QTest::qWait(50);
    top->grab().save(shot("ai_connection_running.png"));

    const QString node = vd::test::mcpClientNode(sourcePath(VD_MCP_CLIENT_DIR));
    if (node.isEmpty()) GTEST_SKIP() << vd::test::kMcpClientMissing;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", userHome.path());
    QProcess client;
    client.setProcessEnvironment(environment);
    const int code = runProcess(
        client, node,
        {sourcePath(VD_MCP_CLIENT_DIR "/mcp_client.mjs"), node, sourcePath(VD_MCP_BRIDGE_SCRIPT), "get_project"},
        60000);
    ASSERT_EQ(code, 0) << client.readAllStandardError().toStdString();
    const auto answer = nlohmann::json::parse(client.readAllStandardOutput().toStdString(), nullptr, false);
    ASSERT_TRUE(answer.is_object());
    EXPECT_EQ(answer["server"]["name"], "vireldeck");
    EXPECT_EQ(answer["server"]["version"], VD_EXPECTED_VERSION "+" VD_EXPECTED_BUILD) << "initialize names the build";
    EXPECT_EQ(answer["tools"].size(), 11u) << answer["tools"].dump();
}

TEST_F(ShellDialogsTest, AboutShowsTheBuildsVersion) {
    build();
    QAction* about = menuItem(*home->menuBar(), 0, "About Vireldeck");
    ASSERT_NE(about, nullptr);
    about->trigger();
    QWidget* badge = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QWidget* widget : top->findChildren<QWidget*>())
            if (widget->isVisible() && widget->accessibleName().startsWith("Version ")) badge = widget;
        return badge != nullptr;
    }));
    EXPECT_EQ(badge->accessibleName(), "Version " VD_EXPECTED_VERSION);
    QTest::qWait(50);
    top->grab().save(shot("about.png"));
}

}  // namespace
}  // namespace vd::test
