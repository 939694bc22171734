// What the endpoint does with one HTTP request before any tool runs: the checks of origin, path,
// method and token in that order, then the body's JSON-RPC form. Either an answer or a request
// to dispatch.
#pragma once

#include "services/mcp/protocol/mcp_request.h"
#include "services/mcp/wire/http_request.h"
#include "services/mcp/wire/http_response.h"

#include <optional>
#include <string>
#include <variant>

namespace vd {

inline constexpr const char* mcpEndpointPath = "/mcp";
inline constexpr int mcpMaxJsonNesting = 128;

using McpHttpDecision = std::variant<McpHttpResponse, McpRequest>;

// An answer for a refused or malformed request, a 202 for a notification, or the request to dispatch.
McpHttpDecision decideMcpHttp(const HttpRequest& request, const std::optional<std::string>& token);

// 400 with a JSON-RPC error envelope of id null.
McpHttpResponse mcpHttpError(int code, const std::string& message);

}  // namespace vd
