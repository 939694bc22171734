/*
 * Drives the connector notifier through a provider container whose environment points at a
 * temporary home and whose bridge placement is replaced by a stub. An install asks the stub for
 * the bridge path, edits the client's file and leaves a notice and a fresh status in the shared
 * state, where the tests read them. Failures arrive the same way, as notices marked as errors. The
 * last test covers the snippets a user pastes by hand, running them through a real shell to see
 * what arrives.
 */
#include "services/mcp/connectors/claude_connectors.h"
#include "services/mcp/connectors/codex_connector.h"
#include "services/mcp/connectors/mcp_app_identity.h"
#include "services/mcp/connectors/mcp_connector_snippets.h"
#include "services/mcp/connectors/mcp_connectors_provider.h"
#include "services/mcp/node/mcp_bridge_asset.h"
#include "services/mcp/node/mcp_node_providers.h"
#include "support/python_runner.h"

#include "connector_test_support.h"

#include <QCoroTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>

namespace vd {
namespace {

using test::slurp;
using test::spit;

// Returns the path without writing a script there, which is enough because the install and
// detection tested here do not need the file to exist.
Task<std::optional<std::string>> placeBridge(std::string home) {
    co_return mcpBridgePath(home);
}

// The sleep suspends the task, which opens a window in which an install is under way and the busy
// state can be observed. The home is taken by value, so it lives in the coroutine's frame across
// that suspension.
Task<std::optional<std::string>> placeBridgeSlowly(std::string home) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(50));
    co_return mcpBridgePath(home);
}

// No path is how a placement reports that the bridge could not be written.
Task<std::optional<std::string>> failToPlaceBridge(std::string) {
    co_return std::nullopt;
}

struct Connectors {
    // Must stay declared before the container, whose initialiser calls environment() and reads
    // this folder. The order also destroys the container before the folder goes.
    QTemporaryDir dir;
    ProviderContainer container;

    // The default command is an absolute path that exists, so a finished install is detected as
    // installed and not as stale.
    explicit Connectors(std::optional<std::string> node = std::string("/bin/sh"),
                        Task<std::optional<std::string>> (*place)(std::string) = placeBridge)
        : container({mcpConnectorEnvironmentProvider.overrideWithValue(environment(node)),
                     mcpBridgeMaterializerProvider.overrideWithValue(McpBridgeMaterializer{place})}) {}

    McpConnectorEnvironment environment(const std::optional<std::string>& node) const {
        McpConnectorEnvironment out;
        out.home = dir.path().toStdString();
        out.hostHome = out.home;
        out.nodePath = node;
        return out;
    }
    std::string home() const { return dir.path().toStdString(); }
    McpConnectorsNotifier& notifier() { return container.notifier(mcpConnectorsProvider); }
    const McpConnectorsState& state() { return container.read(mcpConnectorsProvider); }
    // Returns a copy, so the value stays good when a later operation changes the state; no value
    // means that row has had no outcome yet.
    std::optional<McpConnectorNotice> notice(McpConnectorHost host) {
        const auto found = state().notices.find(host);
        if (found == state().notices.end()) return std::nullopt;
        return found->second;
    }
};

TEST(ConnectorState, InstallAndRemoveReportTheirOutcomeToTheirOwnRow) {
    Connectors c;
    // These are Claude Code, Claude Desktop and Codex. ChatGPT has no status, which fits the
    // install on it further down changing nothing.
    ASSERT_EQ(c.state().statuses.size(), 3u);
    EXPECT_EQ(c.state().statuses.at(McpConnectorHost::claudeCode).state, McpInstallState::notInstalled);

    // waitFor runs the event loop until the task has finished, so the checks that follow see its
    // final state.
    QCoro::waitFor(c.notifier().install(McpConnectorHost::claudeCode));
    EXPECT_EQ(c.notice(McpConnectorHost::claudeCode),
              (McpConnectorNotice{"Added to Claude Code. Start a new Claude Code session to use Tessaryn.", false}));
    EXPECT_EQ(c.state().statuses.at(McpConnectorHost::claudeCode).state, McpInstallState::installed);
    EXPECT_EQ(c.state().busy, std::nullopt);

    const std::string desktop = ClaudeDesktopConnector().configPath(c.home());
    std::filesystem::create_directories(std::filesystem::path(desktop).parent_path());
    // An existing file, even one holding just an empty object, is backed up before the first edit,
    // and the notice then names the backup.
    spit(desktop, "{}");
    QCoro::waitFor(c.notifier().install(McpConnectorHost::claudeDesktop));
    EXPECT_EQ(c.notice(McpConnectorHost::claudeDesktop)->message,
              "Added to Claude Desktop. Quit and reopen Claude Desktop to use Tessaryn. The original file was backed "
              "up to " +
                  desktop + ".tessaryn-backup.");
    // The backup from the first install is already there, so no second one is made and the notice
    // leaves that sentence out.
    QCoro::waitFor(c.notifier().install(McpConnectorHost::claudeDesktop));
    EXPECT_EQ(c.notice(McpConnectorHost::claudeDesktop)->message,
              "Added to Claude Desktop. Quit and reopen Claude Desktop to use Tessaryn.");

    // Codex was never installed here, and removing it still reports success.
    QCoro::waitFor(c.notifier().remove(McpConnectorHost::codex));
    EXPECT_EQ(c.notice(McpConnectorHost::codex), (McpConnectorNotice{"Removed from Codex.", false}));
    EXPECT_EQ(c.state().statuses.at(McpConnectorHost::codex).state, McpInstallState::notInstalled);
    // Each operation touched only its own row's notice, and refresh keeps them.
    c.notifier().refresh();
    // One notice for each of the three rows used so far; the second Claude Desktop install
    // replaced its row's notice and did not add another.
    EXPECT_EQ(c.state().notices.size(), 3u);

    // A copy is needed because state() returns a reference, and comparing that with itself later
    // could prove nothing.
    const McpConnectorsState before = c.state();
    QCoro::waitFor(c.notifier().install(McpConnectorHost::chatGpt));
    EXPECT_EQ(c.state(), before);

    // JSON has no comments, so this file cannot be parsed and the install must end in an error
    // notice.
    spit(c.home() + "/.claude.json", "{ // not JSON\n}");
    QCoro::waitFor(c.notifier().install(McpConnectorHost::claudeCode));
    EXPECT_TRUE(c.notice(McpConnectorHost::claudeCode)->isError);
    // The stored message says Tessaryn, and mcpAppCopy turns that into the name expected here.
    EXPECT_EQ(mcpAppCopy(c.notice(McpConnectorHost::claudeCode)->message),
              c.home() +
                  "/.claude.json is not in a form Vireldeck can edit safely, so it was left untouched. Set it up "
                  "manually instead.");
    EXPECT_EQ(c.state().statuses.at(McpConnectorHost::claudeCode).state, McpInstallState::unreadable);
}

TEST(ConnectorState, RefusesWithoutNodeOrBridgeAndRunsOneOperationAtATime) {
    Connectors noNode(std::nullopt);
    QCoro::waitFor(noNode.notifier().install(McpConnectorHost::codex));
    EXPECT_EQ(noNode.notice(McpConnectorHost::codex),
              (McpConnectorNotice{"Node.js was not found, so the connector has nothing to run on.", true}));
    // The missing command is noticed before anything is written, so not even the client's folder
    // appears.
    EXPECT_FALSE(std::filesystem::exists(noNode.home() + "/.codex"));

    Connectors noBridge(std::string("/bin/sh"), failToPlaceBridge);
    QCoro::waitFor(noBridge.notifier().install(McpConnectorHost::codex));
    EXPECT_EQ(noBridge.notice(McpConnectorHost::codex),
              (McpConnectorNotice{"Could not write the Tessaryn connector to " + mcpBridgePath(noBridge.home()) + ".",
                                  true}));

    Connectors slow(std::string("/bin/sh"), placeBridgeSlowly);
    // The task is held, not awaited, so that the second install can start while this one sleeps.
    // The next line relies on the install having marked itself busy before it first suspends.
    auto first = slow.notifier().install(McpConnectorHost::codex);
    EXPECT_EQ(slow.state().busy, McpConnectorHost::codex);
    // Refused while the other operation is busy: it leaves no notice and no file, which is why a
    // single notice is expected once the first has finished.
    QCoro::waitFor(slow.notifier().install(McpConnectorHost::claudeCode));
    QCoro::waitFor(first);
    EXPECT_EQ(slow.state().busy, std::nullopt);
    EXPECT_EQ(slow.state().notices.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(slow.home() + "/.claude.json"));
    EXPECT_EQ(slow.state().statuses.at(McpConnectorHost::codex).state, McpInstallState::installed);
}

TEST(ConnectorSnippets, QuoteForTheShellTheyArePastedInto) {
    // Plain paths stay bare and the rest is wrapped in single quotes. For it's the quote is
    // closed, an escaped quote added and the quote reopened, giving 'it'\''s'. Empty text becomes
    // '' because it would otherwise vanish as an argument.
    const std::vector<std::pair<std::string, std::string>> quoted = {
        {"/usr/bin/node", "/usr/bin/node"}, {"a b", "'a b'"}, {"it's", "'it'\\''s'"}, {"", "''"}, {"$HOME", "'$HOME'"},
    };
    for (const auto& [text, expected] : quoted) EXPECT_EQ(shellQuote(text), expected) << text;

    const McpLaunch spaced{"/usr/bin/node", "/home/a b/.vireldeck/bridge/tessaryn_stdio_bridge.mjs"};
    EXPECT_EQ(mcpManualSnippet(McpConnectorHost::claudeCode, spaced),
              "claude mcp add --scope user vireldeck -- /usr/bin/node "
              "'/home/a b/.vireldeck/bridge/tessaryn_stdio_bridge.mjs'");
    // Parsing and dumping again evens out the whitespace, so this checks the content of the
    // snippet and not its layout.
    EXPECT_EQ(
        test::runPython("import json,sys\nprint(json.dumps(json.loads(sys.stdin.read())), end='')",
                        mcpManualSnippet(McpConnectorHost::claudeDesktop, spaced)),
        R"({"mcpServers": {"vireldeck": {"command": "/usr/bin/node", "args": ["/home/a b/.vireldeck/bridge/tessaryn_stdio_bridge.mjs"]}}})");
    EXPECT_EQ(mcpManualSnippet(McpConnectorHost::codex, spaced), tomlBlock(spaced));

    // The shell the snippet is pasted into gives the profile one argument, which splits back into the
    // launch; nothing in a path expands on the way.
    const McpLaunch hostile{"/opt/n`id`/node", "/home/$USER/x\"y\\z 'q'.mjs"};
    // The launch is quoted twice: inside, so that it splits into command and script, and outside
    // in double quotes, so that the shell passes it on as one argument. Unescaped, the backticks
    // would run id and $USER would expand.
    const std::string chatGpt = mcpManualSnippet(McpConnectorHost::chatGpt, hostile);
    EXPECT_EQ(chatGpt.rfind("--mcp-command \"", 0), 0u);
    // Each word is printed with a zero byte after it, so spaces and quotes inside a word cannot be
    // mistaken for a boundary; the slice drops the empty piece after the last one. The second call
    // splits the argument the way the first split the line.
    const std::string words =
        "import subprocess,sys\n"
        "def words(line):\n"
        "    out=subprocess.run(['sh','-c','printf \"%s\\\\0\" '+line],capture_output=True,check=True).stdout\n"
        "    return out.decode().split('\\0')[:-1]\n"
        "w=words(sys.stdin.read())\n"
        "print(len(w), w[0], '|'.join(words(w[1])), end='')";
    // Two words came out of the first pass, and the second turned the argument back into the
    // original command and script, joined here by a bar.
    EXPECT_EQ(test::runPython(words, chatGpt), "2 --mcp-command /opt/n`id`/node|/home/$USER/x\"y\\z 'q'.mjs");
    EXPECT_EQ(mcpManualSnippet(McpConnectorHost::chatGpt, {"node", "/b.mjs"}), "--mcp-command \"node /b.mjs\"");
}

}  // namespace
}  // namespace vd
