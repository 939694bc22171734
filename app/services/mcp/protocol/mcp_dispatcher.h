// Turns one JSON-RPC request into one response object: the protocol methods, tool calls and
// resource reads. Every failure becomes an error envelope; nothing escapes.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"

#include <nlohmann/json.hpp>
#include "services/mcp/protocol/mcp_request.h"
#include "services/mcp/protocol/mcp_resource_registry.h"
#include "services/mcp/protocol/mcp_tool_registry.h"

#include <memory>
#include <string>

namespace vd {

inline constexpr const char* mcpProtocolVersion = "2025-06-18";
inline constexpr const char* mcpCapabilityVersion = "7";

struct McpServerInfo {
    std::string name = "vireldeck";
    std::string version = "development";
    std::string instructions;
};

class McpDispatcher {
  public:
    McpDispatcher(std::shared_ptr<const McpToolRegistry> tools, std::shared_ptr<const McpResourceRegistry> resources,
                  McpServerInfo info);

    void setVersion(std::string version) { _info.version = std::move(version); }
    const McpServerInfo& info() const { return _info; }

    // The response envelope for request; never throws.
    Task<Json> dispatch(McpRequest request);

    // SHA-256, lower-case hex, of the compact JSON of the tools list.
    std::string toolCatalogHash() const;
    Json initializeResult() const;

  private:
    Task<Json> call(Json params);
    Json read(const Json& params) const;

    std::shared_ptr<const McpToolRegistry> _tools;
    std::shared_ptr<const McpResourceRegistry> _resources;
    McpServerInfo _info;
};

}  // namespace vd
