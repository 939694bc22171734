// Runs the MCP server while the user wants it and publishes its status. While it runs, the endpoint
// file tells the bridge script where it listens and which token to send.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "services/mcp/endpoint/mcp_endpoint_file.h"
#include "services/mcp/lifecycle/mcp_server_status.h"
#include "services/mcp/protocol/mcp_tool.h"
#include "services/mcp/protocol/mcp_tool_registry.h"
#include "services/mcp/server/mcp_server.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct McpServerConfig {
    McpServerOptions options;
    // The home folder of the endpoint file and the bridge script; none writes neither.
    std::function<std::optional<std::string>()> home;
    // Places the bridge script under home; its outcome is not waited for.
    std::function<void(const std::string& home)> placeBridge;
};

// Port 4780 (or VIRELDECK_MCP_PORT), the environment's home, the shipped bridge script and the application's version.
McpServerConfig liveMcpServerConfig();
// The live configuration unless overridden.
extern const Provider<McpServerConfig> mcpServerConfigProvider;
// The edit gate of the document sessions (refusal text or none). Until sessions exist, a tool that
// needs a document is refused with "no document is open".
extern const Provider<McpEditGate> mcpEditGateProvider;
// The definitions of the application's tools, given by the modules that implement them.
struct McpToolDefinitions {
    std::vector<McpTool> tools;
};
extern const Provider<McpToolDefinitions> mcpToolDefinitionsProvider;

class McpServerNotifier : public Notifier<McpServerStatus> {
  public:
    McpServerStatus build(Ref& ref) override;

    // Starts a server when none runs; a failure shows in the status message.
    Task<void> start();
    // Stops the server and removes the endpoint file when it is still this run's.
    Task<void> stop();

    uint64_t generation() const { return _generation; }
    std::optional<McpEndpointLease> lease() const { return _lease; }

  private:
    struct Held {
        std::unique_ptr<McpServer> server;
        std::optional<McpEndpointLease> lease;
    };
    void clearIfStill(uint64_t generation, const std::optional<McpEndpointLease>& lease) const;
    static void shutDown(Held held);

    std::unique_ptr<McpServer> _server;
    std::optional<McpEndpointLease> _lease;
    uint64_t _generation = 0;
    bool _starting = false;
    // Shared with the disposal callback, which may run after the notifier's own state is gone.
    std::shared_ptr<uint64_t> _currentGeneration = std::make_shared<uint64_t>(0);
};

extern const NotifierProvider<McpServerNotifier> mcpServerProvider;

}  // namespace vd
