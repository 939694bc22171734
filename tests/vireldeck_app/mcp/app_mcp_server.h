// The application's MCP tools served on a free loopback port, as the AI connection serves them.
#pragma once

#include "framework/providers/provider_container.h"
#include "services/mcp/lifecycle/mcp_server_notifier.h"
#include "services/mcp/lifecycle/vireldeck_mcp_tools.h"
#include "services/mcp/protocol/mcp_dispatcher.h"
#include "services/mcp/protocol/mcp_instructions.h"
#include "services/mcp/protocol/mcp_resource_registry.h"
#include "services/mcp/server/mcp_server.h"

#include <memory>
#include <vector>

namespace vd::test {

// Each tool of `replacing` takes the place of the application's tool of its name.
inline std::unique_ptr<McpServer> startAppMcpServer(ProviderContainer& container,
                                                    const std::vector<McpTool>& replacing = {}) {
    std::vector<McpTool> tools = container.read(mcpToolDefinitionsProvider).tools;
    for (McpTool& tool : tools)
        for (const McpTool& replacement : replacing)
            if (replacement.name == tool.name) tool = replacement;
    auto dispatcher = std::make_shared<McpDispatcher>(
        buildVireldeckMcpTools(std::move(tools), container.read(mcpEditGateProvider)),
        std::make_shared<McpResourceRegistry>(), McpServerInfo{"vireldeck", "development", mcpInstructions()});
    McpServerOptions options;
    options.port = 0;
    auto server = std::make_unique<McpServer>(dispatcher, options);
    server->start();
    return server;
}

}  // namespace vd::test
