/*
 * Both functions judge text alone and never touch the disk.
 */
#include "services/stock/safe_file_id.h"

namespace vd {

bool isSafeFileId(std::string_view id) {
    // The explicit length 3 keeps the NUL in the searched set; without it the set would end before
    // that character.
    return !id.empty() && id.front() != '.' && id.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           id.find("..") == std::string_view::npos;
}

bool staysInFolder(const std::filesystem::path& folder, std::string_view name) {
    std::filesystem::path base = folder.lexically_normal();
    // "a/b/" has an empty last name; dropping it lets the parent comparison below match.
    if (!base.has_filename()) base = base.parent_path();
    const std::filesystem::path joined = (base / std::filesystem::path(name)).lexically_normal();
    return joined.has_filename() && joined.parent_path() == base;
}

}  // namespace vd
