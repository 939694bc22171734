// Whether an identifier the backend sent may become part of a file name: no "/", "\", "..",
// NUL or leading dot, and not empty, so the name stays inside the folder it is made for.
#pragma once

#include <filesystem>
#include <string_view>

namespace vd {

bool isSafeFileId(std::string_view id);
// Whether name, joined to folder, still lies directly inside folder.
bool staysInFolder(const std::filesystem::path& folder, std::string_view name);

}  // namespace vd
