// What the connection dialog and the menu show of the MCP server.
#pragma once

#include <optional>
#include <string>

namespace vd {

struct McpServerStatus {
    bool running = false;
    std::optional<std::string> url;
    std::optional<std::string> token;
    // Why the last start failed.
    std::optional<std::string> message;
    // The port the last start found held by another process.
    std::optional<int> takenPort;

    static McpServerStatus stopped() { return {}; }
    bool operator==(const McpServerStatus&) const = default;
};

}  // namespace vd
