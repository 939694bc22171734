// The recently opened or saved project files, most recent first: at most ten absolute paths,
// none twice, kept in "vireldeck/recents.json" of the application data directory. Files that
// are gone drop out when the list is loaded.
#pragma once

#include "framework/async/task.h"

#include <optional>
#include <string>
#include <vector>

namespace vd {

class JsonFileStore;

class VireldeckRecents {
  public:
    static constexpr size_t kMaxPaths = 10;

    // Every instance shares one store.
    Task<std::vector<std::string>> load();
    Task<std::vector<std::string>> add(std::string path);
    Task<std::vector<std::string>> remove(std::string path);
    // The path when its file still exists.
    static std::optional<std::string> resolveRecent(const std::string& path);

  private:
    static JsonFileStore& store();
    // Failures are logged and go no further.
    static Task<void> write(std::vector<std::string> paths);
};

}  // namespace vd
