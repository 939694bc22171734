// The connector side's view of Node.js and the bridge script, replaceable in tests.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "services/mcp/node/mcp_connector_environment.h"

#include <functional>
#include <optional>
#include <string>

namespace vd {

// Built from the environment's home folder when first read.
extern const Provider<McpConnectorEnvironment> mcpConnectorEnvironmentProvider;

// Home folder → the placed bridge script's path, or none.
struct McpBridgeMaterializer {
    std::function<Task<std::optional<std::string>>(std::string home)> materialize;
};
extern const Provider<McpBridgeMaterializer> mcpBridgeMaterializerProvider;

}  // namespace vd
