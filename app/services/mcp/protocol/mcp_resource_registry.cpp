/*
 * Serves a fixed list of resources: describe publishes their metadata without running a reader,
 * and read looks one up by its exact uri and runs its reader for the text.
 */
#include "services/mcp/protocol/mcp_resource_registry.h"

#include "services/mcp/protocol/mcp_error.h"

#include <nlohmann/json.hpp>

namespace vd {

Json McpResourceRegistry::describe() const {
    Json out = Json::array();
    for (const auto& resource : _resources) {
        Json item = Json::object();
        item["uri"] = resource.uri;
        item["name"] = resource.name;
        item["description"] = resource.description;
        item["mimeType"] = resource.mimeType;
        out.push_back(std::move(item));
    }
    return out;
}

Json McpResourceRegistry::read(const std::string& uri) const {
    // A linear search in which the first match wins, so a later resource with the same uri is
    // listed but cannot be read.
    for (const auto& resource : _resources) {
        if (resource.uri != uri) continue;
        Json item = Json::object();
        item["uri"] = resource.uri;
        item["mimeType"] = resource.mimeType;
        // The reader runs anew on each read. An empty one gives empty text, as calling it would
        // throw std::bad_function_call.
        item["text"] = resource.reader ? resource.reader() : std::string();
        Json out = Json::object();
        out["contents"] = Json::array({std::move(item)});
        return out;
    }
    std::string message = "unknown resource: ";
    message.append(uri).append(". Call resources/list for what exists.");
    throw McpError(mcp_code::methodNotFound, message);
}

}  // namespace vd
