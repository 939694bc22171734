/*
 * Runs McpConnectionBody as a live widget over a ProviderContainer whose preferences, analytics,
 * server config and connector environment are overridden. Each test builds a Dialog, changes state
 * by mouse clicks or through the server notifier, lets the event loop run, and then reads child
 * widgets by object name. State changes can replace those children, so a widget is looked up again
 * after a step instead of being kept. Preferences stay in memory and the homes handed out point
 * into a temporary directory.
 */
#include "ui/mcp/mcp_connection_dialog.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "services/mcp/connectors/mcp_connectors_provider.h"
#include "services/mcp/lifecycle/mcp_server_notifier.h"
#include "services/mcp/node/mcp_bridge_asset.h"
#include "services/mcp/node/mcp_node_providers.h"
#include "framework/storage/app_data_directory.h"
#include "state/preferences/app_preferences_notifier.h"
#include "state/services/analytics_providers.h"
#include "support/keep_for_look.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/tessaryn_buttons.h"
#include "ui/widgets/tessaryn_pressable.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <filesystem>

namespace vd {
namespace {

// The home comes by value because a coroutine may run on after the caller's string is gone. The
// co_return gives the plain path the Task type that McpBridgeMaterializer is built from.
Task<std::optional<std::string>> placeBridge(std::string home) {
    co_return mcpBridgePath(home);
}

McpServerConfig serverConfig(const std::string& home, uint16_t port) {
    McpServerConfig config;
    config.options.port = port;
    // Captured by copy: the config is kept by the container long after the constructor's local
    // home string has ended.
    config.home = [home] { return std::optional<std::string>(home); };
    // This hook does nothing, so starting the server writes no bridge through it.
    config.placeBridge = [](const std::string&) {};
    return config;
}

McpConnectorEnvironment environment(const std::string& home, std::optional<std::string> node) {
    McpConnectorEnvironment out;
    out.home = home;
    out.hostHome = home;
    out.nodePath = std::move(node);
    return out;
}

// The close callback captures this, so a Dialog has to stay where it was built. The directory is
// declared first and therefore destroyed last, after everything that was given paths inside it.
struct Dialog {
    QTemporaryDir dir;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<McpConnectionBody> body;
    bool closed = false;

    // Passing std::nullopt for node gives the state without Node. Port 0 names no fixed port,
    // which is why tests on a running server check only the start of its address.
    explicit Dialog(std::optional<std::string> node = std::string("/bin/sh"), uint16_t port = 0) {
        const std::string home = dir.path().toStdString();
        // The suppliers are global, so they are set before a provider can ask for a data directory
        // and are reset in the destructor. Otherwise the next test would inherit paths into a
        // deleted folder.
        AppDataDirectory::setSuppliers([home] { return std::filesystem::path(home) / "data"; },
                                       [home] { return std::filesystem::path(home) / "fallback"; });
        container = std::make_unique<ProviderContainer>(
            std::vector<Override>{preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()),
                                  analyticsServiceProvider.overrideWithValue(nullptr),
                                  mcpServerConfigProvider.overrideWithValue(serverConfig(home, port)),
                                  mcpConnectorEnvironmentProvider.overrideWithValue(environment(home, node)),
                                  mcpBridgeMaterializerProvider.overrideWithValue(McpBridgeMaterializer{placeBridge})});
        body = std::make_unique<McpConnectionBody>(*container, [this] { closed = true; });
        body->resize(540, 900);
        body->show();
        settle();
    }
    // The body holds on to the container it was built with, so it goes first, then the container,
    // and only then the global suppliers that providers may still use.
    ~Dialog() {
        body.reset();
        container.reset();
        AppDataDirectory::reset();
    }
    // Several passes are made because handling one event can post another. The final call destroys
    // widgets released with deleteLater, so a later find does not return one that has already been
    // replaced.
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Gives nullptr when no child has that name and type, which the tests use to check that
    // something is not shown.
    template <typename W = QWidget>
    W* find(const QString& name) {
        return body->findChild<W*>(name);
    }
    // A missing label reads as an empty string, so a text check fails with a message instead of
    // dereferencing null.
    QString label(const QString& name) {
        auto* found = find<QLabel>(name);
        return found ? found->text() : QString();
    }
    TessarynPressable* button(const QString& name) { return find<TessarynPressable>(name); }
    // ASSERT_NE returns from this helper only, so after a missing widget the calling test still
    // goes on to its next line.
    void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4));
        settle();
    }
};

TEST(McpConnectionDialog, FollowsTheServerAndShowsItsDetailsOnlyWhileItRuns) {
    Dialog d;
    EXPECT_TRUE(d.label("bannerTitle").endsWith("Connection is off"));
    EXPECT_NE(d.button("button.start"), nullptr);
    EXPECT_EQ(d.find("connectionDetails"), nullptr);

    // waitFor spins the event loop until the start task has finished. The settle after it lets the
    // dialog catch up with the new status.
    QCoro::waitFor(d.container->notifier(mcpServerProvider).start());
    d.settle();
    const McpServerStatus running = d.container->read(mcpServerProvider);
    ASSERT_TRUE(running.running);
    EXPECT_TRUE(d.label("bannerTitle").endsWith("Connection is on"));
    EXPECT_TRUE(d.label("bannerAddress").startsWith("127.0.0.1:"));
    EXPECT_NE(d.button("button.stop"), nullptr);
    EXPECT_NE(d.button("button.done"), nullptr);
    ASSERT_NE(d.find("connectionDetails"), nullptr);
    // The token is never shown, only masked.
    EXPECT_EQ(d.label("field.Token"), QString(static_cast<qsizetype>(running.token->size()), QChar(0x2022)));

    // Focus is put on the button first, so the change to the off state happens while the clicked
    // control also holds the keyboard.
    d.button("button.stop")->setFocus();
    d.click(d.button("button.stop"));
    // Stopping ends some event passes after the click. The limit of 20 rounds turns a server that
    // never stops into a failed check below instead of a hang.
    for (int i = 0; i < 20 && d.container->read(mcpServerProvider).running; ++i) d.settle();
    EXPECT_TRUE(d.label("bannerTitle").endsWith("Connection is off"));
    EXPECT_EQ(d.find("connectionDetails"), nullptr);
    d.click(d.button("button.close"));
    EXPECT_TRUE(d.closed);
}

TEST(McpConnectionDialog, SaysThatAnotherProgramHoldsThePort) {
    // Listening on port 0 lets the system pick a free port, and the dialog is then given that same
    // number. The socket is declared before the dialog, so it holds the port for the whole test.
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    Dialog d(std::string("/bin/sh"), squatter.serverPort());
    // Nothing is reported yet: the conflict is found by trying to start, not by opening the
    // dialog.
    EXPECT_EQ(d.find("bannerPortTaken"), nullptr);
    QCoro::waitFor(d.container->notifier(mcpServerProvider).start());
    d.settle();
    EXPECT_TRUE(d.label("bannerTitle").endsWith("Could not start"));
    EXPECT_TRUE(d.label("bannerPortTaken")
                    .startsWith("Another program is using port " + QString::number(squatter.serverPort()) + ":"));
    EXPECT_NE(d.button("button.start"), nullptr);
    test::keepForLook(d.body->grab().toImage(), QStringLiteral("mcp_connection_dialog_port_taken"));
}

TEST(McpConnectionDialog, RowsOpenOneAtATimeAndActOnTheirClient) {
    Dialog d;
    EXPECT_EQ(d.label("chip.0"), "Not installed");
    EXPECT_EQ(d.label("chip.3"), "Manual");
    EXPECT_EQ(d.button("action.3"), nullptr);

    // The number in a widget's name is the row's place in the list: row 2 is codex and row 0 is
    // claudeCode, as expandedHost confirms.
    d.click(d.find("hostRow.2"));
    EXPECT_EQ(d.body->expandedHost(), McpConnectorHost::codex);
    ASSERT_NE(d.find("details.2"), nullptr);
    d.click(d.find("hostRow.0"));
    EXPECT_EQ(d.body->expandedHost(), McpConnectorHost::claudeCode);
    EXPECT_EQ(d.find("details.2"), nullptr);

    // Install is the accent pill; once installed, the row offers the outlined Remove.
    ASSERT_NE(qobject_cast<TessarynAccentPill*>(d.button("action.0")), nullptr);
    ASSERT_TRUE(d.button("action.0")->isActive());
    d.click(d.button("action.0"));
    // The click only begins the installation; the connectors' busy flag tells when it is over.
    for (int i = 0; i < 20 && d.container->read(mcpConnectorsProvider).busy; ++i) d.settle();
    EXPECT_EQ(d.label("chip.0"), QString::fromUtf8("\u2713 Installed"));
    EXPECT_TRUE(d.label("notice").startsWith("Added to Claude Code."));
    EXPECT_TRUE(d.label("notice").endsWith("to use Vireldeck."));
    EXPECT_TRUE(d.button("action.0")->isActive());
    EXPECT_NE(qobject_cast<TessarynSecondaryButton*>(d.button("action.0")), nullptr);

    // A click on the row that is already open closes it, leaving no host expanded.
    d.click(d.find("hostRow.0"));
    EXPECT_EQ(d.body->expandedHost(), std::nullopt);
}

// The autostart control is the theme's switch and writes the preference; the list scrolls
// with the theme's thin bar, not the toolkit's light one.
TEST(McpConnectionDialog, StartOnLaunchIsTheThemesSwitchInAThinScrollingList) {
    Dialog d;
    auto* toggle = d.find<TessarynSwitch>("autoStart");
    ASSERT_NE(toggle, nullptr);
    // The memory store starts empty, so this is the preference's default.
    EXPECT_FALSE(toggle->value());
    d.click(toggle);
    EXPECT_TRUE(d.container->read(appPreferencesProvider).mcpAutoStart);
    EXPECT_TRUE(d.find<TessarynSwitch>("autoStart")->value());
    auto* scroll = d.body->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->verticalScrollBar()->styleSheet().contains("width: 8px")) << "the shared thin bar";
    test::keepForLook(d.body->grab().toImage(), QStringLiteral("mcp_connection_dialog"));
}

TEST(McpConnectionDialog, WithoutNodeOffersOnlyManualSetupAndRemoval) {
    Dialog d(std::nullopt);
    ASSERT_NE(d.find("nodeMissing"), nullptr);
    // The button is still there but inactive: without Node there is nothing it could install.
    EXPECT_FALSE(d.button("action.0")->isActive());
    d.click(d.find("hostRow.0"));
    const QString snippet = d.label("snippet");
    EXPECT_TRUE(snippet.startsWith("claude mcp add --scope user vireldeck -- node ")) << snippet.toStdString();
}

}  // namespace
}  // namespace vd
