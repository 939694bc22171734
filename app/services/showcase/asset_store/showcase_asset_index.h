// The asset store's index ("index.json" in its folder): for each catalog id, the name and size of
// the file last fetched for it, so that the file can be answered offline and spared by sweeps. It
// is the program's own file, read as the outside input it is by then: only a regular file within
// the cap is read, and one that is no index is set aside beside itself, the store starting afresh.
// Both calls block on the disk: the store runs them in order on a queue of their own.
#pragma once

#include "framework/values/json.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace vd {

// A few dozen entries of some 80 bytes each: far below this.
inline constexpr std::int64_t kMaxShowcaseAssetIndexBytes = std::int64_t{1} << 20;

// The index's object; an empty one when there is none or it cannot serve.
Json readShowcaseAssetIndex(const std::filesystem::path& file);
// Reads the index, sets the entry of id and replaces the file whole. Throws when it cannot be
// written, or would be too large to read back.
void rememberInShowcaseAssetIndex(const std::filesystem::path& file, const std::string& id, const std::string& name,
                                  std::int64_t bytes);

}  // namespace vd
