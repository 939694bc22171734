// Proving that a folder can be written: a small file written, flushed to disk and deleted.
#pragma once

#include <filesystem>
#include <string_view>

namespace vd {

// Throws std::filesystem::filesystem_error naming the probe file and the system's error.
void writeAndDeleteProbe(const std::filesystem::path& folder, std::string_view probeName);

}  // namespace vd
