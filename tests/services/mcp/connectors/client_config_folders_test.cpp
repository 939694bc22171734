// Each connector edits the file its client reads on Linux, also when the user moved that client's
// folders, and an install there keeps everything else the file held.
#include "services/mcp/connectors/claude_connectors.h"
#include "services/mcp/connectors/codex_connector.h"
#include "services/mcp/connectors/mcp_connectors_provider.h"
#include "support/python_runner.h"

#include "connector_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <filesystem>

namespace vd {
namespace {

using test::ScopedVariable;
using test::slurp;
using test::spit;

// The command is an absolute path that exists on Linux, because detection reports an absolute
// command that is gone as stale. Nothing here creates the script, and the installed state expected
// below does not need it.
const McpLaunch kFolderLaunch{"/bin/sh", "/h/.vireldeck/bridge/tessaryn_stdio_bridge.mjs"};

TEST(ClientConfigFolders, EachClientsFileIsWhereItReadsItOnLinux) {
    QTemporaryDir dir;
    const std::string home = dir.path().toStdString();
    struct Case {
        const char* name;
        std::optional<std::string> xdgConfigHome;
        std::optional<std::string> codexHome;
        std::string desktop;
        std::string codex;
    };
    // The second row's trailing slash must not double: home/xdg/ still gives home/xdg/Claude. In
    // the third row the relative "cfg" and the empty string fall back to the same paths as unset
    // variables.
    const std::vector<Case> cases = {
        {"defaults", std::nullopt, std::nullopt, home + "/.config/Claude/claude_desktop_config.json",
         home + "/.codex/config.toml"},
        {"moved folders", home + "/xdg/", home + "/codex", home + "/xdg/Claude/claude_desktop_config.json",
         home + "/codex/config.toml"},
        {"relative or empty values count as unset", std::string("cfg"), std::string(),
         home + "/.config/Claude/claude_desktop_config.json", home + "/.codex/config.toml"},
    };
    for (const Case& c : cases) {
        // Both variables are put back at the end of each pass, so one row's folders cannot reach
        // the next; std::nullopt clears a variable instead of setting it.
        const ScopedVariable xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        const ScopedVariable codex("CODEX_HOME", c.codexHome);
        EXPECT_EQ(ClaudeDesktopConnector().configPath(home), c.desktop) << c.name;
        EXPECT_EQ(CodexConnector().configPath(home), c.codex) << c.name;
        // Neither variable moves this file, so the expected path is the same in every row.
        EXPECT_EQ(ClaudeCodeConnector().configPath(home), home + "/.claude.json") << c.name;

        // The dialog's rows show the paths detection examined.
        McpConnectorEnvironment environment;
        environment.home = home;
        environment.hostHome = home;
        const auto statuses = McpConnectorsNotifier::detectAll(environment);
        EXPECT_EQ(statuses.at(McpConnectorHost::claudeDesktop).configPath, c.desktop) << c.name;
        EXPECT_EQ(statuses.at(McpConnectorHost::codex).configPath, c.codex) << c.name;
    }
}

TEST(ClientConfigFolders, InstallWritesWhereTheClientReadsAndKeepsItsOtherServers) {
    QTemporaryDir dir;
    const std::string home = dir.path().toStdString();
    // Declared after dir and therefore restored before the folder is deleted. They must be in
    // place before the first connector call, since the paths depend on them.
    const ScopedVariable xdg("XDG_CONFIG_HOME", home + "/xdg");
    const ScopedVariable codexHome("CODEX_HOME", home + "/codex");

    const std::string desktop = home + "/xdg/Claude/claude_desktop_config.json";
    std::filesystem::create_directories(home + "/xdg/Claude");
    spit(desktop, R"({"mcpServers": {"other": {"command": "x", "args": ["y"]}}, "globalShortcut": "Ctrl+Space"})",
         0600);
    // The returned path is that of the backup, made because the file already existed and had none
    // beside it.
    ASSERT_EQ(ClaudeDesktopConnector().install(home, kFolderLaunch), desktop + ".tessaryn-backup");
    // Python's parser judges the result independently of the C++ code that wrote it, and sorting
    // the names leaves their order out of this check.
    EXPECT_EQ(test::runPython("import json,sys\n"
                              "v=json.loads(sys.stdin.read())\n"
                              "print(sorted(v['mcpServers']), v['mcpServers']['other'], v['globalShortcut'], end='')",
                              slurp(desktop)),
              "['other', 'vireldeck'] {'command': 'x', 'args': ['y']} Ctrl+Space");
    EXPECT_EQ(ClaudeDesktopConnector().detect(kFolderLaunch.script, home).state, McpInstallState::installed);

    const std::string codex = home + "/codex/config.toml";
    std::filesystem::create_directories(home + "/codex");
    // The comment, the root key and the other table are the user's own content that the install
    // has to carry over.
    spit(codex, "# mine\nmodel = \"o3\"\n\n[mcp_servers.other]\ncommand = \"x\"\n");
    (void)CodexConnector().install(home, kFolderLaunch);
    EXPECT_EQ(test::runPython("import sys,tomllib\n"
                              "v=tomllib.loads(sys.stdin.read())\n"
                              "print(v['model'], sorted(v['mcp_servers']), v['mcp_servers']['vireldeck']['command'], "
                              "end='')",
                              slurp(codex)),
              "o3 ['other', 'vireldeck'] /bin/sh");
    // Searching backwards from position 0 can match only there, so this is a starts-with test. A
    // TOML parser drops comments, so only the raw text shows that the first line survived.
    EXPECT_EQ(slurp(codex).rfind("# mine\n", 0), 0u);

    // Nothing went where no client on this system looks.
    EXPECT_FALSE(std::filesystem::exists(home + "/Library"));
    // The default folders would appear here if an install had ignored the variables set above.
    EXPECT_FALSE(std::filesystem::exists(home + "/.config"));
    EXPECT_FALSE(std::filesystem::exists(home + "/.codex"));
}

}  // namespace
}  // namespace vd
