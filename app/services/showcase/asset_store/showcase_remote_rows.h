// Where the asset store learns how to download an asset: the backend's download row per element id.
#pragma once

#include "framework/async/task.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vd {

struct ShowcaseRemoteAsset {
    std::string url{};
    std::string sha256{};  // 64 lower-case hexadecimal digits
    std::int64_t bytes = 0;

    bool operator==(const ShowcaseRemoteAsset&) const = default;
};

using ShowcaseRemoteRowMap = std::map<std::string, ShowcaseRemoteAsset>;

class ShowcaseRemoteRows {
  public:
    virtual ~ShowcaseRemoteRows() = default;
    // Rows by element id; ids the backend has no usable row for are absent. Throws when the call fails.
    virtual Task<ShowcaseRemoteRowMap> fetch(std::vector<std::string> ids) = 0;
};

}  // namespace vd
