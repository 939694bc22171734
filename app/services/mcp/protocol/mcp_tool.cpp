/*
 * Builds a tool's published form; readOnlyHint is derived from other flags, so writesFiles = true
 * alone makes it false, while mutates, requireDocument and pageLockRule are not published
 * themselves.
 */
#include "services/mcp/protocol/mcp_tool.h"

#include <nlohmann/json.hpp>

namespace vd {

Json McpTool::describe() const {
    Json annotations = Json::object();
    annotations["readOnlyHint"] = readOnlyHint();
    annotations["destructiveHint"] = destructiveHint;
    annotations["openWorldHint"] = openWorldHint;
    annotations["idempotentHint"] = idempotentHint;
    Json out = Json::object();
    out["name"] = name;
    out["description"] = description;
    out["inputSchema"] = inputSchema;
    out["annotations"] = std::move(annotations);
    return out;
}

}  // namespace vd
