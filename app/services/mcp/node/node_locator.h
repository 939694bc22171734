// Finds a Node.js executable for the bridge script among the usual install places.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vd {

// Fixed system paths, Volta, then nvm and fnm versions under hostHome, newest version first.
std::vector<std::string> nodeCandidates(const std::string& hostHome);
// The first candidate that is a file (or a link to one); none when there is none.
std::optional<std::string> locateNode(const std::string& hostHome);
// Version folder names sorted newest first by their leading "v?major.minor.patch"; names that do
// not parse come last.
std::vector<std::string> newestVersionsFirst(std::vector<std::string> names);

}  // namespace vd
