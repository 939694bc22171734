// Connectors for clients that keep their servers in a JSON "mcpServers" object.
#pragma once

#include "framework/values/json.h"
#include "services/mcp/connectors/mcp_connector.h"

#include <optional>
#include <string>
#include <utility>

namespace vd {

class JsonMcpServersConnector : public McpConnector {
  public:
    virtual std::string configPath(const std::string& hostHome) const = 0;

    McpConnectorStatus detect(const std::string& bridgePath, const std::string& hostHome) const override;
    std::optional<std::string> install(const std::string& hostHome, const McpLaunch& launch) const override;
    void remove(const std::string& hostHome) const override;

    // (root, servers), or none for text that cannot be edited safely. A missing or null
    // "mcpServers" gives a new empty servers object not yet placed in the root.
    static std::optional<std::pair<Json, Json>> parse(const std::string& text);
    static std::string encode(const Json& root);

  private:
    static std::pair<Json, Json> parseForWrite(const std::string& file);
};

// Its Linux builds keep the file where the XDG base directories put a program's configuration.
class ClaudeDesktopConnector : public JsonMcpServersConnector {
  public:
    std::string configPath(const std::string& hostHome) const override;
};

// Its user-scope servers live in "~/.claude.json" on every system.
class ClaudeCodeConnector : public JsonMcpServersConnector {
  public:
    std::string configPath(const std::string& hostHome) const override;
};

// The entry's name in every client's configuration.
inline constexpr const char* kMcpServerEntryName = "vireldeck";

}  // namespace vd
