/*
 * Lays out success and failure responses, each with either a result or an error and never both;
 * the id is copied in unchanged, even when it is null.
 */
#include "services/mcp/protocol/mcp_envelope.h"

#include <nlohmann/json.hpp>

namespace vd {

Json mcpResult(const Json& id, Json result) {
    Json out = Json::object();
    out["jsonrpc"] = "2.0";
    out["id"] = id;
    out["result"] = std::move(result);
    return out;
}

Json mcpErrorResponse(const Json& id, int code, const std::string& message) {
    Json error = Json::object();
    error["code"] = code;
    error["message"] = message;
    Json out = Json::object();
    out["jsonrpc"] = "2.0";
    out["id"] = id;
    out["error"] = std::move(error);
    return out;
}

}  // namespace vd
