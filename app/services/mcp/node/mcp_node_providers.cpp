/*
 * Ties the connector providers to their live sources: the detected environment, and a bridge
 * copier that uses the default asset loader.
 */
#include "services/mcp/node/mcp_node_providers.h"

#include "services/mcp/node/mcp_bridge_asset.h"

namespace vd {

const Provider<McpConnectorEnvironment> mcpConnectorEnvironmentProvider([](Ref&) {
    return McpConnectorEnvironment::detect();
});

const Provider<McpBridgeMaterializer> mcpBridgeMaterializerProvider([](Ref&) {
    return McpBridgeMaterializer{[](std::string home) { return materializeMcpBridge(std::move(home)); }};
});

}  // namespace vd
