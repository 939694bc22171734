// Writes a file that only its owner may read, with no moment at which others could: it is
// created with mode 0600 rather than restricted after writing.
#pragma once

#include <string>
#include <string_view>

namespace vd {

// Replaces the file's contents; refuses to follow a symbolic link at path. False on failure.
bool writeOwnerOnlyFile(const std::string& path, std::string_view contents);

}  // namespace vd
