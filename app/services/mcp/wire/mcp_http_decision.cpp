#include "services/mcp/wire/mcp_http_decision.h"

#include "services/mcp/protocol/mcp_envelope.h"
#include "services/mcp/protocol/mcp_error.h"
#include "services/mcp/wire/mcp_token.h"

#include <QStringDecoder>

#include <nlohmann/json.hpp>

namespace vd {

namespace {

bool isUtf8(const std::string& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !decoder.hasError();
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

HttpResponse mcpHttpError(int code, const std::string& message) {
    return HttpResponse::json(400, mcpErrorResponse(nullptr, code, message).dump());
}

McpHttpDecision decideMcpHttp(const HttpRequest& request, const std::optional<std::string>& token) {
    if (request.header("origin")) return HttpResponse::plain(403, "origin not accepted");
    if (request.path != mcpEndpointPath) return HttpResponse::plain(404, "not found");
    if (request.method == "GET") return HttpResponse::plain(405, "sse not supported");
    if (request.method != "POST") return HttpResponse::plain(405, "use POST");
    if (!mcpAuthorized(token, request.header("authorization"))) {
        HttpResponse refused = HttpResponse::plain(401, "unauthorized");
        refused.headers.emplace_back("www-authenticate", "Bearer");
        return refused;
    }
    if (!isUtf8(request.body)) return HttpResponse::empty(500);
    if (!nestingWithin(request.body, mcpMaxJsonNesting)) return mcpHttpError(mcp_code::parseError, "invalid JSON");
    Json value = Json::parse(request.body, nullptr, false);
    if (value.is_discarded()) return mcpHttpError(mcp_code::parseError, "invalid JSON");
    if (value.is_array()) return mcpHttpError(mcp_code::invalidRequest, "batched requests are not accepted");
    std::optional<McpRequest> parsed = parseMcpRequest(value);
    if (!parsed) return mcpHttpError(mcp_code::invalidRequest, "not a request");
    if (!parsed->expectsAnswer()) return HttpResponse::empty(202);
    return std::move(*parsed);
}

}  // namespace vd
