// The cache file of one listing ("polyhaven/<listing key>.json" under the application data
// directory). The project storage's JSON file store implements this.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace vd {

struct PolyHavenListingRead {
    std::optional<Json> json;
    // False when a copy exists but cannot be read: it must then not be overwritten.
    bool writable = true;
};

class PolyHavenListingStore {
  public:
    virtual ~PolyHavenListingStore() = default;
    virtual Task<PolyHavenListingRead> read() = 0;
    virtual Task<void> write(Json json) = 0;
};

}  // namespace vd
