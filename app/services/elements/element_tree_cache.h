// Element descriptions kept on disk for use while offline: "elements/tree" in the data folder,
// one JSON map per (kind, key, language) named kind-<16 hex of the key's SHA-1>.json. Trouble is
// logged and otherwise ignored: reads give none, writes do nothing.
#pragma once

#include "framework/values/json.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vd {

class ElementTreeCache {
  public:
    // folder: "elements/tree" in the data folder unless given.
    explicit ElementTreeCache(std::optional<std::filesystem::path> folder = std::nullopt);

    std::string fileName(const std::string& kind, const std::string& key, const std::string& language) const;
    std::optional<Json> read(const std::string& kind, const std::string& key, const std::string& language);
    // Written whole to a temporary file beside the target, then renamed over it.
    void write(const std::string& kind, const std::string& key, const std::string& language, const Json& map);

  private:
    std::optional<std::filesystem::path> folder();

    std::optional<std::filesystem::path> _given;
    std::optional<std::filesystem::path> _folder;
};

}  // namespace vd
