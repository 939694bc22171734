// The application's tool registry: its tools in their published order with their flags, the
// definitions (description, schema, handler) coming from the modules that implement them.
#pragma once

#include "services/mcp/protocol/mcp_tool.h"
#include "services/mcp/protocol/mcp_tool_registry.h"

#include <memory>
#include <string>
#include <vector>

namespace vd {

// The published order of the application's tools.
const std::vector<std::string>& vireldeckMcpToolNames();

// The tool named, with the flags the registry publishes for it, no description and an empty schema;
// its handler answers a tool error until a definition replaces it.
McpTool vireldeckMcpToolStub(const std::string& name);

// Every name of vireldeckMcpToolNames() in order: the definition of that name when one is given
// (its flags are then taken from the table, not from the definition), else the stub. Definitions
// of other names follow in the order given.
std::shared_ptr<McpToolRegistry> buildVireldeckMcpTools(const std::vector<McpTool>& definitions, McpEditGate gate);

}  // namespace vd
