// The AI clients the application can be connected to, in the order the user sees them.
#pragma once

#include <array>
#include <string>

namespace vd {

enum class McpConnectorHost { claudeCode, claudeDesktop, codex, chatGpt };

inline constexpr std::array<McpConnectorHost, 4> kMcpConnectorHosts = {
    McpConnectorHost::claudeCode, McpConnectorHost::claudeDesktop, McpConnectorHost::codex, McpConnectorHost::chatGpt};

std::string mcpConnectorHostLabel(McpConnectorHost host);

}  // namespace vd
