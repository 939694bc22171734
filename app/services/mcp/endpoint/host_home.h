// The home folders the MCP side works with.
#pragma once

#include <optional>
#include <string>

namespace vd {

// HOME, else USERPROFILE; an empty value counts as none.
std::optional<std::string> mcpHomeFolder();

// The user's real home for a home inside an application container ("<home>/Library/Containers/<id>/Data"),
// else home unchanged.
std::string hostHomeFor(const std::string& home);

// "<home>/.vireldeck", created owner-only (0700) when missing. False when it cannot be made or is
// not a folder.
bool ensureMcpFolder(const std::string& home);

}  // namespace vd
