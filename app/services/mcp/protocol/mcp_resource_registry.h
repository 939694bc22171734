// Resources the endpoint can read out; the application publishes none, the methods work for any list.
#pragma once

#include "framework/values/json.h"

#include <functional>
#include <string>
#include <vector>

namespace vd {

struct McpResource {
    std::string uri;
    std::string name;
    std::string description;
    std::string mimeType;
    std::function<std::string()> reader;
};

class McpResourceRegistry {
  public:
    explicit McpResourceRegistry(std::vector<McpResource> resources = {}) : _resources(std::move(resources)) {}

    // [{"uri","name","description","mimeType"}...]
    Json describe() const;
    // {"contents":[{"uri","mimeType","text"}]}; throws McpError -32601 for an unknown uri.
    Json read(const std::string& uri) const;

  private:
    std::vector<McpResource> _resources;
};

}  // namespace vd
