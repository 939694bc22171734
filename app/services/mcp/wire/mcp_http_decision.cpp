/*
 * Decides what becomes of an HTTP request: a ready answer, or a parsed request to be run.
 * refuseMcpHead() needs only the head, so it can be asked before the body has arrived;
 * decideMcpBody() needs only the body. decideMcpHttp() runs both in that order, so a body is not
 * parsed for a request whose head is refused.
 */
#include "services/mcp/wire/mcp_http_decision.h"

#include "framework/values/json_nesting.h"
#include "services/mcp/protocol/mcp_envelope.h"
#include "services/mcp/protocol/mcp_error.h"
#include "services/mcp/wire/mcp_token.h"
#include "services/mcp/wire/mcp_token_proof.h"

#include <nlohmann/json.hpp>

#include <cctype>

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
        // The lead byte sets the length and the range of the second byte. 0xc0 and 0xc1 are
        // missing because they could only begin overlong forms.
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            // The narrowed ranges do the finer checks: 0xe0 and 0xf0 raise the lower bound against
            // overlong forms, 0xed lowers the upper one against surrogates, and 0xf4 stops at
            // U+10FFFF.
            if (c == 0xe0) low = 0xa0;
            if (c == 0xed) high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            if (c == 0xf0) low = 0x90;
            if (c == 0xf4) high = 0x8f;
        } else {
            return false;
        }
        // Must precede the reads below, which would otherwise run past the end on a cut-off
        // sequence.
        if (n - i < length) return false;
        if (p[i + 1] < low || p[i + 1] > high) return false;
        for (size_t k = 2; k < length; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xbf) return false;
        i += length;
    }
    return true;
}

bool isLoopbackHost(const std::string* host, uint16_t port) {
    if (!host) return false;
    std::string name = *host;
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string withPort = ":" + std::to_string(port);
    // Only the endpoint's own port is removed. With port 8080, "LocalHost:8080" and "localhost"
    // pass, while "localhost:9000" keeps its port and matches nothing.
    if (name.ends_with(withPort)) name.resize(name.size() - withPort.size());
    return name == "127.0.0.1" || name == "localhost" || name == "[::1]";
}

}  // namespace

McpHttpResponse mcpHttpError(int code, const std::string& message) {
    // The id is null because these errors arise before a usable request, and so its id, is at
    // hand.
    return McpHttpResponse::json(400, mcpErrorResponse(nullptr, code, message).dump());
}

std::optional<McpHttpResponse> refuseMcpHead(const HttpRequest& head, const McpEndpointAccess& access) {
    // The mere presence of Origin refuses the request, whatever its value. The order decides which
    // answer a request with several faults gets: origin and host come before path and method, and
    // the token is looked at last.
    if (head.header("origin")) return McpHttpResponse::plain(403, "origin not accepted");
    if (!isLoopbackHost(head.header("host"), access.port)) return McpHttpResponse::plain(403, "host not accepted");
    if (head.path != mcpEndpointPath) return McpHttpResponse::plain(404, "not found");
    if (head.method == "GET") return McpHttpResponse::plain(405, "sse not supported");
    if (head.method != "POST") return McpHttpResponse::plain(405, "use POST");
    if (!mcpAuthorized(access.token, head.header("authorization"))) {
        McpHttpResponse refused = McpHttpResponse::plain(401, "unauthorized");
        refused.headers.emplace_back("www-authenticate", "Bearer");
        const std::string* challenge = head.header(mcpChallengeHeader);
        // A proof goes out only with this 401, and only when a token is set and the challenge has
        // the accepted form; otherwise the refusal is sent without it.
        if (access.token && challenge && isMcpChallenge(*challenge))
            if (std::optional<std::string> proof = mcpTokenProof(*access.token, *challenge))
                refused.headers.emplace_back(mcpProofHeader, std::move(*proof));
        return refused;
    }
    return std::nullopt;
}

McpHttpDecision decideMcpBody(const std::string& body) {
    // Nesting deeper than any request needs is refused before parsing: writing an answer that
    // echoes a deeply nested id would recurse once per level.
    if (!isUtf8(body) || !jsonNestingWithin(body, mcpMaxJsonNesting))
        return mcpHttpError(mcp_code::parseError, "invalid JSON");
    // The last argument turns exceptions off: a syntax error gives a discarded value, tested next.
    Json value = Json::parse(body, nullptr, false);
    if (value.is_discarded()) return mcpHttpError(mcp_code::parseError, "invalid JSON");
    if (value.is_array()) return mcpHttpError(mcp_code::invalidRequest, "batched requests are not accepted");
    std::optional<McpRequest> parsed = parseMcpRequest(std::move(value));
    if (!parsed) return mcpHttpError(mcp_code::invalidRequest, "not a request");
    // A message that expects no answer ends here with an empty 202, so it is not handed on as a
    // request to run.
    if (!parsed->expectsAnswer()) return McpHttpResponse::empty(202);
    return std::move(*parsed);
}

McpHttpDecision decideMcpHttp(const HttpRequest& request, const McpEndpointAccess& access) {
    if (std::optional<McpHttpResponse> refused = refuseMcpHead(request, access)) return std::move(*refused);
    return decideMcpBody(request.body);
}

}  // namespace vd
