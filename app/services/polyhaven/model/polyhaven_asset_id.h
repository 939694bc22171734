// Asset ids come from the network and end up in file names and URL paths: only lower-case
// letters, digits and underscores are accepted.
#pragma once

#include <string_view>

namespace vd {

inline bool isValidPolyHavenAssetId(std::string_view id) {
    if (id.empty() || id.size() > 128) return false;
    for (const char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace vd
