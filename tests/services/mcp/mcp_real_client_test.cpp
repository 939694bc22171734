/*
 * Starts a server in this process with a ping tool added to the catalogue and lets a separate
 * client process reach it through the bridge script. The two sides meet through the endpoint file
 * in a temporary home, and the client prints one JSON object that the test compares.
 */
#include "mcp_bridge_process.h"

#include "services/mcp/endpoint/mcp_endpoint_file.h"
#include "services/mcp/lifecycle/vireldeck_mcp_tools.h"
#include "services/mcp/protocol/mcp_tool_result.h"
#include "support/mcp_client_node.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vd {
namespace {

// The protocol's reference client SDK, run over `node <bridge script>` as an AI client would.
TEST(McpRealClient, ListsTheToolsAndCallsPingThroughTheBridge) {
    const QString node = vd::test::mcpClientNode(test::sourcePath(VD_MCP_CLIENT_DIR));
    const QString client = test::sourcePath(VD_MCP_CLIENT_DIR "/mcp_client.mjs");
    if (node.isEmpty()) GTEST_SKIP() << vd::test::kMcpClientMissing;

    McpTool ping;
    ping.name = "ping";
    ping.description = "Answers pong.";
    ping.inputSchema = Json{{"type", "object"}, {"properties", Json::object()}};
    ping.handler = [](Json) -> Task<Json> { co_return mcpToolResult("pong"); };
    // Kept in a local so that the server runs until the client process has ended.
    const std::unique_ptr<McpServer> server = test::startedMcpServer(buildVireldeckMcpTools({ping}, nullptr));
    QTemporaryDir home;
    // Written after the start, when token and URL are known, into the directory the client gets as
    // its HOME.
    ASSERT_TRUE(McpEndpointFile::write(*server->token(), server->url(), home.path().toStdString()));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    const int code =
        test::runProcess(process, node, {client, node, test::sourcePath(VD_MCP_BRIDGE_SCRIPT), "ping"}, 60000);
    ASSERT_EQ(code, 0) << process.readAllStandardError().toStdString();
    // Unreadable output gives a discarded value here, so the next line fails with a message and
    // nothing is thrown.
    const auto answer = nlohmann::json::parse(process.readAllStandardOutput().toStdString(), nullptr, false);
    ASSERT_TRUE(answer.is_object()) << answer.dump();
    EXPECT_EQ(answer["server"]["name"], "vireldeck");
    // The supplied tool comes last, after the built-in ones, and the order is part of the check.
    EXPECT_EQ(answer["tools"], nlohmann::json::parse(R"(["get_project", "new_project", "open_project", "save_project",
        "list_showcase_templates", "get_showcase", "apply_showcase_template", "set_showcase_timeline",
        "render_appicon_showcase", "undo", "redo", "ping"])"));
    EXPECT_EQ(answer["called"]["content"][0]["text"], "pong");
}

}  // namespace
}  // namespace vd
