// The tools that act on the product project as a whole: get, new, open and save, and undo and
// redo of the Showcase history. Unsaved work is never discarded from here.
#pragma once

#include "services/mcp/protocol/mcp_tool.h"
#include "services/mcp/tools/mcp_open_project.h"

#include <optional>
#include <string>
#include <vector>

namespace vd {

// get_project, new_project, open_project, save_project, undo and redo, in that order.
std::vector<McpTool> mcpProjectTools(McpProjectToolDependencies dependencies);

// The project's title: "Untitled" without a file, else the file name without ".vireldeck".
std::string mcpProjectTitle(const std::optional<std::string>& path);

}  // namespace vd
