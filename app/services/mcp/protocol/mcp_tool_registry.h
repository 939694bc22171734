// The ordered tools of the endpoint and the checks a call passes before its handler runs.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"
#include "services/mcp/protocol/mcp_tool.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

// Answers a refusal text when no change may be made now; requireDocument refuses when no
// document is open.
using McpEditGate = std::function<std::optional<std::string>(bool requireDocument)>;
using McpPageLockCheck = std::function<std::optional<std::string>(McpPageLockRule rule)>;

class McpToolRegistry {
  public:
    McpToolRegistry(std::vector<McpTool> tools, McpEditGate editGate, McpPageLockCheck pageLockCheck = nullptr);

    const std::vector<McpTool>& tools() const { return _tools; }
    // The tools' descriptions in registry order.
    Json describe() const;
    // Runs the named tool. Throws McpError -32601 for an unknown name and -32001 with the gate's
    // text when a mutating tool is refused; the handler's own exceptions pass through.
    Task<Json> call(std::string name, Json arguments) const;

  private:
    std::vector<McpTool> _tools;
    McpEditGate _editGate;
    McpPageLockCheck _pageLockCheck;
};

}  // namespace vd
