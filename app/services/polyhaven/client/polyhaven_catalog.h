// The listing as the application keeps it: from memory, from a cache file fresh for 72 hours,
// or from the service, falling back to a stale cache when the service cannot be reached.
#pragma once

#include "framework/async/task.h"
#include "services/polyhaven/client/polyhaven_listing_store.h"
#include "services/polyhaven/model/polyhaven_asset.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class PolyHavenClient;

class PolyHavenCatalog {
  public:
    static constexpr int64_t kFreshForMs = 259'200'000;

    using StoreFactory = std::function<std::shared_ptr<PolyHavenListingStore>(const std::string& relativePath)>;
    using Fetch = std::function<Task<std::vector<PolyHavenAsset>>()>;

    // storeFor gets "polyhaven/<listing key>.json"; now answers milliseconds since the epoch.
    explicit PolyHavenCatalog(StoreFactory storeFor, std::function<int64_t()> now = {});

    Task<std::vector<PolyHavenAsset>> hdris(PolyHavenClient& client);
    Task<std::vector<PolyHavenAsset>> listing(PolyHavenAssetType type, Fetch fetch);

    // Rows of a cache object, most downloaded first; none without rows.
    static std::optional<std::vector<PolyHavenAsset>> parse(const std::optional<Json>& json);

  private:
    PolyHavenListingStore& storeOf(PolyHavenAssetType type);

    StoreFactory _storeFor;
    std::function<int64_t()> _now;
    std::map<PolyHavenAssetType, std::shared_ptr<PolyHavenListingStore>> _stores;
    std::map<PolyHavenAssetType, std::vector<PolyHavenAsset>> _memo;
};

}  // namespace vd
