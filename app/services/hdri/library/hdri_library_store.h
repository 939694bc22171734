// The library's JSON file and its folder under the application data directory. The project
// storage's JSON file store (backup copy, temporary file and rename) implements this.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>

namespace vd {

struct HdriStoreRead {
    // The first JSON object of the file or its backup; none when there is none.
    std::optional<Json> json;
    // False when a copy exists but none could be read: the file must then never be written.
    bool resolved = false;
};

class HdriLibraryStore {
  public:
    virtual ~HdriLibraryStore() = default;
    virtual Task<HdriStoreRead> read() = 0;
    virtual Task<void> write(Json json) = 0;
    // The "hdris" folder, created when missing.
    virtual Task<std::filesystem::path> assetDirectory() = 0;
};

}  // namespace vd
