// One HTTP answer of the endpoint and its bytes on the wire.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vd {

struct McpHttpResponse {
    int status = 200;
    // Empty for an answer without a body and without a content type.
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;

    static McpHttpResponse plain(int status, std::string text);
    static McpHttpResponse json(int status, std::string compactJson);
    static McpHttpResponse empty(int status);

    // Status line, headers, Content-Length and the body; keepAlive picks the Connection header.
    std::string serialize(bool keepAlive) const;
};

const char* httpReasonPhrase(int status);

}  // namespace vd
