// What the endpoint does with one HTTP request before any tool runs: the checks of origin, host,
// path, method and token in that order, made as soon as the head has arrived, then the body's
// JSON-RPC form. Either an answer or a request to dispatch.
#pragma once

#include "services/mcp/protocol/mcp_request.h"
#include "services/mcp/wire/http_request.h"
#include "services/mcp/wire/http_response.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vd {

inline constexpr const char* mcpEndpointPath = "/mcp";
inline constexpr int mcpMaxJsonNesting = 128;

using McpHttpDecision = std::variant<McpHttpResponse, McpRequest>;

// Who may be served: the bearer token of this run (none while stopped) and the bound port that a
// loopback Host header names.
struct McpEndpointAccess {
    std::optional<std::string> token;
    uint16_t port = 0;
};

// The refusal of a request by its head alone (method, path and headers), or none when its body is
// to be read. A browser page reaching the port through a name it controls sends its own Host,
// so only loopback names are served. A refusal for want of the token answers a challenge the
// request carries with the token's proof.
std::optional<McpHttpResponse> refuseMcpHead(const HttpRequest& head, const McpEndpointAccess& access);

// For a request whose head passed: an answer for a malformed body, a 202 for a notification, or
// the request to dispatch.
McpHttpDecision decideMcpBody(const std::string& body);

// Both of the above in turn.
McpHttpDecision decideMcpHttp(const HttpRequest& request, const McpEndpointAccess& access);

// 400 with a JSON-RPC error envelope of id null.
McpHttpResponse mcpHttpError(int code, const std::string& message);

}  // namespace vd
