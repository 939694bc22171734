// One HTTP/1.1 request as the endpoint's reader hands it over.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vd {

struct HttpRequest {
    std::string method;
    // The request target's path, without the query.
    std::string path;
    // "HTTP/1.1" or "HTTP/1.0".
    std::string version;
    // Header names in lower case, values without leading blanks, in arrival order.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that (lower-case) name, or nullptr.
    const std::string* header(std::string_view lowerName) const;
    // HTTP/1.1 keeps the connection unless the client asked to close; HTTP/1.0 closes unless asked to keep it.
    bool keepAlive() const;
};

}  // namespace vd
