/*
 * Answers questions about a parsed request: finding a header by name, and whether the connection
 * stays open after the answer, which reads the Connection header as a comma-separated list.
 */
#include "services/mcp/wire/http_request.h"

#include <algorithm>
#include <cctype>

namespace vd {

namespace {

bool hasToken(std::string_view list, std::string_view token) {
    size_t start = 0;
    // The bound includes the size itself, so the item after the last comma is tested as well;
    // start then passes the size and the loop ends.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view item = list.substr(start, end - start);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        // Only the list side is lowered, so token must be given in lower case. "Upgrade,
        // Keep-Alive" matches "keep-alive" as its second item.
        if (item.size() == token.size() && std::equal(item.begin(), item.end(), token.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

const std::string* HttpRequest::header(std::string_view lowerName) const {
    for (const auto& [name, value] : headers)
        if (name == lowerName) return &value;
    return nullptr;
}

bool HttpRequest::keepAlive() const {
    const std::string* connection = header("connection");
    if (version == "HTTP/1.0") return connection && hasToken(*connection, "keep-alive");
    return !(connection && hasToken(*connection, "close"));
}

}  // namespace vd
