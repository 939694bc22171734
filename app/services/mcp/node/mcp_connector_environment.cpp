/*
 * Gathers the paths needed to launch the bridge. The script's path follows the home as given,
 * while Node.js is looked up under the host home, so inside a container the two start from
 * different folders.
 */
#include "services/mcp/node/mcp_connector_environment.h"

#include "services/mcp/endpoint/host_home.h"
#include "services/mcp/node/mcp_bridge_asset.h"
#include "services/mcp/node/node_locator.h"

namespace vd {

std::optional<std::string> McpConnectorEnvironment::bridge() const {
    if (!home) return std::nullopt;
    return mcpBridgePath(*home);
}

std::optional<McpLaunch> McpConnectorEnvironment::launch() const {
    // Both parts or none: without Node.js there is no launch, though bridge() still gives its
    // path.
    if (!home || !nodePath) return std::nullopt;
    return McpLaunch{*nodePath, mcpBridgePath(*home)};
}

McpConnectorEnvironment McpConnectorEnvironment::forHome(const std::optional<std::string>& home) {
    if (!home) return {};
    McpConnectorEnvironment out;
    out.home = home;
    out.hostHome = hostHomeFor(*home);
    out.nodePath = locateNode(*out.hostHome);
    return out;
}

McpConnectorEnvironment McpConnectorEnvironment::detect() {
    return forHome(mcpHomeFolder());
}

}  // namespace vd
