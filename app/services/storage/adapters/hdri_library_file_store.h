// The HDRI library's JSON file ("hdris/library.json") kept by a JsonFileStore.
#pragma once

#include "services/hdri/library/hdri_library_store.h"
#include "framework/storage/json_file_store.h"

namespace vd {

class HdriLibraryFileStore : public HdriLibraryStore {
  public:
    Task<HdriStoreRead> read() override;
    Task<void> write(Json json) override;
    Task<std::filesystem::path> assetDirectory() override;

  private:
    JsonFileStore _store{"hdris", "library.json"};
};

}  // namespace vd
