// The folders AI clients read their configuration from on this system.
#pragma once

#include <string>

namespace vd {

// The user's configuration folder as the XDG base directories name it: XDG_CONFIG_HOME when it
// holds an absolute path, else "<hostHome>/.config".
std::string userConfigFolder(const std::string& hostHome);

// Codex's own folder: CODEX_HOME when it holds an absolute path, else "<hostHome>/.codex".
std::string codexHomeFolder(const std::string& hostHome);

}  // namespace vd
