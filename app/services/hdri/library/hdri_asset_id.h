// Asset ids become folder names: only ids of lower-case letters, digits and underscores are
// ever used, so no id can reach outside the library folder.
#pragma once

#include <string_view>

namespace vd {

inline bool isValidHdriAssetId(std::string_view id) {
    if (id.empty() || id.size() > 128) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace vd
