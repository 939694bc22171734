// Where a file panel opens: the folder the user last chose a file in while it still exists, else
// the user's own folder for that kind of file. Never the folder the program was started from.
#pragma once

#include <optional>
#include <string>

namespace vd {

enum class PanelFolderKind { pictures, videos, home };

// The remembered folder when it is still a folder; else the user's Pictures or Videos folder
// (XDG user directories) when it exists; else the home folder.
std::string panelStartFolder(const std::optional<std::string>& remembered, PanelFolderKind kind);

}  // namespace vd
