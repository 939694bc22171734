// The bridge script run by node as an agent's client runs it, with HOME at a folder of the test's
// own, and what the bridge tests start it against: a server of the program on a port of its own.
#pragma once

#include "mcp_test_support.h"

#include "framework/values/json.h"
#include "services/mcp/protocol/mcp_instructions.h"
#include "services/mcp/server/mcp_server.h"
#include "support/test_paths.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace vd::test {

// A started server answering with the given tools (none by default).
inline std::unique_ptr<McpServer> startedMcpServer(
    std::shared_ptr<McpToolRegistry> tools = std::make_shared<McpToolRegistry>(std::vector<McpTool>{}, nullptr)) {
    auto dispatcher = std::make_shared<McpDispatcher>(std::move(tools), std::make_shared<McpResourceRegistry>(),
                                                      McpServerInfo{"vireldeck", "development", mcpInstructions()});
    McpServerOptions options;
    options.port = 0;
    auto server = std::make_unique<McpServer>(dispatcher, options);
    server->start();
    return server;
}

class McpBridgeProcess {
  public:
    McpBridgeProcess(const QString& node, const QString& home) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home);
        _process.setProcessEnvironment(environment);
        _process.start(node, {sourcePath(VD_MCP_BRIDGE_SCRIPT)});
    }

    bool started() { return _process.waitForStarted(10000); }
    void send(const std::string& line) { _process.write((line + "\n").c_str()); }
    // Sends line and reads the bridge's answer line; a discarded value when none came in time.
    Json exchange(const std::string& line, int timeoutMs = 15000) {
        send(line);
        QByteArray got;
        spinUntil(
            [&] {
                got += _process.readAllStandardOutput();
                return got.endsWith('\n');
            },
            timeoutMs);
        return Json::parse(got.toStdString(), nullptr, false);
    }
    // Closes its input, as a client that is done does; true once it has ended.
    bool finish() {
        _process.closeWriteChannel();
        return spinUntil([&] { return _process.state() == QProcess::NotRunning; }, 10000);
    }

  private:
    QProcess _process;
};

}  // namespace vd::test
