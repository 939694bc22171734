/*
 * Shapes what a tool returns; the JSON and coded variants both start from the plain text result
 * and add structured content to it.
 */
#include "services/mcp/protocol/mcp_tool_result.h"

#include <nlohmann/json.hpp>

namespace vd {

Json mcpToolResult(const std::string& text, bool isError) {
    Json item = Json::object();
    item["type"] = "text";
    item["text"] = text;
    Json out = Json::object();
    out["content"] = Json::array({std::move(item)});
    if (isError) out["isError"] = true;
    return out;
}

Json mcpJsonToolResult(const Json& value, bool isError) {
    Json out = mcpToolResult(value.dump(2), isError);
    // An array or scalar such as [1, 2] appears only in the text.
    if (value.is_object()) out["structuredContent"] = value;
    return out;
}

Json mcpCodedErrorResult(const std::string& message, const std::string& code) {
    return mcpCodedErrorResult(message, code, Json::object());
}

Json mcpCodedErrorResult(const std::string& message, const std::string& code, const Json& details) {
    Json out = mcpToolResult(message, true);
    // Code and message are written after the details and replace members of the same name: details
    // {"code":"x","row":3} with code "locked" gives "locked" and keeps row 3. Details that are not
    // an object are ignored.
    Json structured = details.is_object() ? details : Json::object();
    structured["code"] = code;
    structured["message"] = message;
    out["structuredContent"] = std::move(structured);
    return out;
}

}  // namespace vd
