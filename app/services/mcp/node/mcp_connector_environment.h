// What the AI-client connectors need to launch the bridge: the home folders and Node.js.
#pragma once

#include <optional>
#include <string>

namespace vd {

struct McpLaunch {
    // The Node.js executable.
    std::string command;
    // The bridge script, passed as the one argument.
    std::string script;

    bool operator==(const McpLaunch&) const = default;
};

struct McpConnectorEnvironment {
    std::optional<std::string> home;
    std::optional<std::string> hostHome;
    std::optional<std::string> nodePath;

    std::optional<std::string> bridge() const;
    std::optional<McpLaunch> launch() const;

    // From the environment's home folder; locates Node.js under the host home.
    static McpConnectorEnvironment detect();
    // The same for a given home (none gives the all-none environment).
    static McpConnectorEnvironment forHome(const std::optional<std::string>& home);

    bool operator==(const McpConnectorEnvironment&) const = default;
};

}  // namespace vd
