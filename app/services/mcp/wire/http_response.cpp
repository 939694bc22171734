/*
 * Builds an answer and writes it out as HTTP/1.1 text. The factory functions fill in status,
 * content type and body; a caller may add headers before serialize() joins everything in wire
 * order.
 */
#include "services/mcp/wire/http_response.h"

namespace vd {

const char* httpReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 202:
            return "Accepted";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Content Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        // A status without a case here is still sent, but with "Unknown" as its phrase.
        default:
            return "Unknown";
    }
}

McpHttpResponse McpHttpResponse::plain(int status, std::string text) {
    return McpHttpResponse{status, "text/plain; charset=utf-8", std::move(text), {}};
}

McpHttpResponse McpHttpResponse::json(int status, std::string compactJson) {
    return McpHttpResponse{status, "application/json; charset=utf-8", std::move(compactJson), {}};
}

// An empty content type makes serialize() leave out the Content-Type line, while Content-Length: 0
// is still written.
McpHttpResponse McpHttpResponse::empty(int status) {
    return McpHttpResponse{status, {}, {}, {}};
}

std::string McpHttpResponse::serialize(bool keepAlive) const {
    std::string out = "HTTP/1.1 ";
    out.append(std::to_string(status)).append(" ").append(httpReasonPhrase(status)).append("\r\n");
    if (!contentType.empty()) out.append("Content-Type: ").append(contentType).append("\r\n");
    for (const auto& [name, value] : headers) out.append(name).append(": ").append(value).append("\r\n");
    // Written for every answer, as on a connection kept open the client has no other sign here of
    // where the body ends. It counts bytes, not characters: a body of "é" in UTF-8 gives 2.
    out.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
    out.append("Cache-Control: no-store\r\n");
    out.append(keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n");
    // The blank line ends the headers, so anything added to them has to come before it.
    out.append("\r\n");
    out.append(body);
    return out;
}

}  // namespace vd
