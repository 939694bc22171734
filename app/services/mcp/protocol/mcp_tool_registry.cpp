/*
 * Finds a tool by name, passes a mutating one through the edit gate and then the page lock check,
 * strips blank optional arguments and awaits the handler. A tool that does not mutate skips both
 * checks, so its requireDocument flag has no effect here.
 */
#include "services/mcp/protocol/mcp_tool_registry.h"

#include "services/mcp/protocol/blank_optional_args.h"
#include "services/mcp/protocol/mcp_error.h"
#include "services/mcp/protocol/mcp_tool_result.h"

#include <nlohmann/json.hpp>

namespace vd {

McpToolRegistry::McpToolRegistry(std::vector<McpTool> tools, McpEditGate editGate, McpPageLockCheck pageLockCheck)
    : _tools(std::move(tools)), _editGate(std::move(editGate)), _pageLockCheck(std::move(pageLockCheck)) {}

Json McpToolRegistry::describe() const {
    Json out = Json::array();
    for (const auto& tool : _tools) out.push_back(tool.describe());
    return out;
}

Task<Json> McpToolRegistry::call(std::string name, Json arguments) const {
    const McpTool* found = nullptr;
    for (const auto& tool : _tools)
        if (tool.name == name) {
            found = &tool;
            break;
        }
    if (!found) throw McpError(mcp_code::methodNotFound, "unknown tool: " + name);
    if (found->mutates) {
        if (_editGate)
            if (auto refusal = _editGate(found->requireDocument)) throw McpError(mcp_code::editRefused, *refusal);
        // The gate's refusal is thrown and becomes a JSON-RPC error, but a page lock refusal is
        // returned as a tool result marked isError. An exempt tool skips this check, though not
        // the gate.
        if (found->pageLockRule == McpPageLockRule::gated && _pageLockCheck)
            if (auto refusal = _pageLockCheck(found->pageLockRule)) co_return mcpToolResult(*refusal, true);
    }
    // Copy the handler: the registry may be replaced while the call is suspended.
    const McpTool::Handler handler = found->handler;
    if (!handler) throw std::runtime_error("tool " + name + " has no handler");
    // The tool found above is not touched after this line, so suspending cannot leave it dangling.
    Task<Json> running = handler(withoutBlankOptionalArgs(found->inputSchema, std::move(arguments)));
    Json result = co_await running;
    co_return result;
}

}  // namespace vd
