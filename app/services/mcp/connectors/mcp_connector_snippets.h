// The manual setup text shown for each client, for users who prefer to edit by hand.
#pragma once

#include "services/mcp/connectors/mcp_connector_host.h"
#include "services/mcp/node/mcp_connector_environment.h"

#include <string>

namespace vd {

std::string mcpManualSnippet(McpConnectorHost host, const McpLaunch& launch);

// A word a POSIX shell reads back as text: plain words as they are, anything else single-quoted.
std::string shellQuote(const std::string& text);

}  // namespace vd
