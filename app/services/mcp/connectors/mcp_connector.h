// What every AI-client connector shares: the install states, the status detection gives, the refusal
// and the judgement of an existing launch.
#pragma once

#include "services/mcp/node/mcp_connector_environment.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vd {

enum class McpInstallState { installed, stale, unreadable, notInstalled };

struct McpConnectorStatus {
    McpInstallState state = McpInstallState::notInstalled;
    // The configuration file examined, also when it does not exist.
    std::string configPath;
    // Only for stale: the launch the entry holds now.
    std::optional<std::string> detail;

    bool operator==(const McpConnectorStatus&) const = default;
};

// A refusal whose message is shown to the user word for word.
class McpConnectorException : public std::runtime_error {
  public:
    explicit McpConnectorException(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

// Registers the server with one client by editing that client's own configuration file. Stateless;
// everything is synchronous. install and remove throw McpConnectorException for refusals and let
// other file-system failures through.
class McpConnector {
  public:
    virtual ~McpConnector() = default;
    virtual McpConnectorStatus detect(const std::string& bridgePath, const std::string& hostHome) const = 0;
    // The backup made by this call, or none.
    virtual std::optional<std::string> install(const std::string& hostHome, const McpLaunch& launch) const = 0;
    virtual void remove(const std::string& hostHome) const = 0;
};

// installed when the launch runs bridgePath with a usable command, else stale.
McpInstallState judgeLaunch(const std::vector<std::string>& args, const std::string& bridgePath,
                            const std::optional<std::string>& command);

std::string joinPath(const std::vector<std::string>& parts);

// The stale detail: command (when present) and the arguments joined by single spaces.
std::string launchDetail(const std::optional<std::string>& command, const std::vector<std::string>& args);

}  // namespace vd
