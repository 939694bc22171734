/*
 * Checks the shape of a decoded JSON value and turns it into a request, or into nothing when it
 * has no usable method.
 */
#include "services/mcp/protocol/mcp_request.h"

#include <nlohmann/json.hpp>

namespace vd {

bool McpRequest::expectsAnswer() const {
    return !id.is_null();
}

std::optional<McpRequest> parseMcpRequest(Json value) {
    if (!value.is_object()) return std::nullopt;
    const auto method = value.find("method");
    if (method == value.end() || !method->is_string() || method->get_ref<const std::string&>().empty())
        return std::nullopt;
    McpRequest request;
    request.method = method->get<std::string>();
    const auto id = value.find("id");
    // An absent id and an explicit null both end up null, so both count as notifications. The id's
    // type is not checked.
    request.id = id == value.end() ? Json(nullptr) : *id;
    const auto params = value.find("params");
    request.params = params != value.end() && params->is_object() ? std::move(*params) : Json::object();
    return request;
}

}  // namespace vd
