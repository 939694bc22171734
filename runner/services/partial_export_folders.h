// The folders exports wrote partial files in, most recent first and at most kMaxFolders, kept in
// the preference store: where a start looks for what an export killed on the way left.
//
// Threads: any. The store is opened afresh on the calling thread for each call: a QSettings object
// posts its own updates to the thread it was made on.
#pragma once

#include "framework/threads/mutex.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace vd {

class PreferenceStore;

class PartialExportFolders {
  public:
    static constexpr std::size_t kMaxFolders = 16;
    static constexpr const char* kKey = "tessaryn_partial_export_folders";

    using StoreOpener = std::function<std::unique_ptr<PreferenceStore>()>;

    explicit PartialExportFolders(StoreOpener openStore);
    ~PartialExportFolders();
    PartialExportFolders(const PartialExportFolders&) = delete;
    PartialExportFolders& operator=(const PartialExportFolders&) = delete;

    // Puts folder (absolute) first.
    void remember(const std::filesystem::path& folder);
    // The remembered folders that are absolute paths of a sensible length, at most kMaxFolders.
    std::vector<std::filesystem::path> folders() const;

  private:
    static std::vector<std::filesystem::path> foldersIn(const PreferenceStore& store);

    StoreOpener _openStore;
    // Makes each remember() a whole read and write.
    mutable Mutex _mutex;
};

// Sweeps every remembered folder (sweepAbandonedPartialExports), in the background.
void sweepRememberedPartialExports(std::shared_ptr<const PartialExportFolders> folders);

}  // namespace vd
