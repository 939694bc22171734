// Element files, downloaded once into "elements/assets" of the data folder and checked against
// their size and SHA-256 before they are used. An element whose id could not name a file inside
// that folder has no file.
#pragma once

#include "framework/async/task.h"
#include "services/elements/element_models.h"

#include <QByteArray>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vd {

class VerifiedBlobCache;

class ElementAssetStore {
  public:
    static constexpr std::int64_t kMaxBytes = 64LL * 1024 * 1024;

    explicit ElementAssetStore(std::shared_ptr<VerifiedBlobCache> cache = {});

    // "<id>-<12 hex of the digest>.<extension>", or none for an id that is no safe file name.
    static std::optional<std::string> fileNameFor(const ElementAssetInfo& info);
    Task<std::optional<std::filesystem::path>> assetFile(ElementAssetInfo info);
    Task<std::optional<QByteArray>> assetBytes(ElementAssetInfo info);

  private:
    std::shared_ptr<VerifiedBlobCache> _cache;
};

}  // namespace vd
