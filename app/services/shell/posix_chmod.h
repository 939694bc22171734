// Restricts a file to its owner (mode 0600).
#pragma once

#include <string>

namespace vd {

// True when the mode was set; false for a missing file or any other failure.
bool posixChmod(const std::string& path);

}  // namespace vd
