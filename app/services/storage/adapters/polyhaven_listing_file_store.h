// The cache file of one online-library listing ("polyhaven/<listing key>.json") kept by a JsonFileStore.
#pragma once

#include "services/polyhaven/client/polyhaven_listing_store.h"
#include "framework/storage/json_file_store.h"

#include <string>

namespace vd {

class PolyHavenListingFileStore : public PolyHavenListingStore {
  public:
    // relativePath is "<folder>/<file>", both plain names (std::invalid_argument otherwise).
    explicit PolyHavenListingFileStore(const std::string& relativePath);

    Task<PolyHavenListingRead> read() override;
    Task<void> write(Json json) override;

  private:
    JsonFileStore _store;
};

}  // namespace vd
