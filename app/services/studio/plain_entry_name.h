// Names that records put into archive entry names.
#pragma once

#include <string>

namespace vd {

// One plain name: anything else would make an entry name that the archive reader refuses,
// losing the whole file on the next open.
inline bool isPlainEntryName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace vd
