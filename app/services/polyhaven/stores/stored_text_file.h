// Reads a small file the stores wrote: a regular file of bounded size, never a folder or a
// device that happens to carry the name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vd {

// Throws std::runtime_error naming the cause.
std::string readStoredTextFile(const std::filesystem::path& file, std::uintmax_t maxBytes = 1 << 20);

}  // namespace vd
