#include "services/mcp/wire/mcp_http_decision.h"

#include "services/mcp/protocol/mcp_envelope.h"
#include "services/mcp/protocol/mcp_error.h"
#include "services/mcp/wire/mcp_token.h"

#include <nlohmann/json.hpp>

namespace vd {

namespace {

bool isUtf8(const std::string& bytes) {
    // Well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing past U+10FFFF.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80, high = 0xbf;
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            if (c == 0xe0) low = 0xa0;
            if (c == 0xed) high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            if (c == 0xf0) low = 0x90;
            if (c == 0xf4) high = 0x8f;
        } else {
            return false;
        }
        if (n - i < length) return false;
        if (p[i + 1] < low || p[i + 1] > high) return false;
        for (size_t k = 2; k < length; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xbf) return false;
        i += length;
    }
    return true;
}

// Nesting deeper than any request needs is refused before parsing: writing an answer that echoes
// a deeply nested id would recurse once per level.
bool nestingWithin(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

McpHttpResponse mcpHttpError(int code, const std::string& message) {
    return McpHttpResponse::json(400, mcpErrorResponse(nullptr, code, message).dump());
}

McpHttpDecision decideMcpHttp(const HttpRequest& request, const std::optional<std::string>& token) {
    if (request.header("origin")) return McpHttpResponse::plain(403, "origin not accepted");
    if (request.path != mcpEndpointPath) return McpHttpResponse::plain(404, "not found");
    if (request.method == "GET") return McpHttpResponse::plain(405, "sse not supported");
    if (request.method != "POST") return McpHttpResponse::plain(405, "use POST");
    if (!mcpAuthorized(token, request.header("authorization"))) {
        McpHttpResponse refused = McpHttpResponse::plain(401, "unauthorized");
        refused.headers.emplace_back("www-authenticate", "Bearer");
        return refused;
    }
    if (!isUtf8(request.body)) return McpHttpResponse::empty(500);
    if (!nestingWithin(request.body, mcpMaxJsonNesting)) return mcpHttpError(mcp_code::parseError, "invalid JSON");
    Json value = Json::parse(request.body, nullptr, false);
    if (value.is_discarded()) return mcpHttpError(mcp_code::parseError, "invalid JSON");
    if (value.is_array()) return mcpHttpError(mcp_code::invalidRequest, "batched requests are not accepted");
    std::optional<McpRequest> parsed = parseMcpRequest(value);
    if (!parsed) return mcpHttpError(mcp_code::invalidRequest, "not a request");
    if (!parsed->expectsAnswer()) return McpHttpResponse::empty(202);
    return std::move(*parsed);
}

}  // namespace vd
