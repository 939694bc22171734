/*
 * Judges whether a launch found in a client's configuration still runs the bridge, and joins paths
 * and launch texts for the connectors.
 */
#include "services/mcp/connectors/mcp_connector.h"

#include <filesystem>
#include <system_error>

namespace vd {

McpInstallState judgeLaunch(const std::vector<std::string>& args, const std::string& bridgePath,
                            const std::optional<std::string>& command) {
    if (!command || command->empty()) return McpInstallState::stale;
    bool runsBridge = false;
    // The argument must equal the bridge path exactly; another spelling of the same path counts as
    // stale.
    for (const auto& arg : args) runsBridge = runsBridge || arg == bridgePath;
    if (!runsBridge) return McpInstallState::stale;
    // Only a command with a separator is looked up on disk: "/opt/node" must exist, while a bare
    // "node" is accepted unchecked, since the client resolves it. A failing lookup gives false and
    // so counts as stale.
    if (command->find('/') != std::string::npos || command->find('\\') != std::string::npos) {
        std::error_code error;
        return std::filesystem::exists(*command, error) ? McpInstallState::installed : McpInstallState::stale;
    }
    return McpInstallState::installed;
}

std::string joinPath(const std::vector<std::string>& parts) {
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined.push_back('/');
        joined.append(parts[i]);
    }
    return joined;
}

std::string launchDetail(const std::optional<std::string>& command, const std::vector<std::string>& args) {
    std::vector<std::string> parts;
    if (command) parts.push_back(*command);
    parts.insert(parts.end(), args.begin(), args.end());
    std::string detail;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) detail.push_back(' ');
        detail.append(parts[i]);
    }
    return detail;
}

}  // namespace vd
