// Turns a catalog id into a local file: the model or environment is downloaded once per version
// into the "showcase" folder of the application data directory, checked against its digest and
// size, remembered in an index, and older versions and strays are swept. The models and
// environments that ship inside the application are copied out of its assets instead, and read
// where they ship when the folder can keep no copy (read-only, full, not a folder). Offline,
// the last file the index remembers for the id is answered. A file found on disk is answered only
// while it still holds the digest it is stored under; one that does not is made or fetched again.
#pragma once

#include "framework/async/serial_queue.h"
#include "framework/async/task.h"
#include "services/showcase/asset_store/showcase_asset_result.h"
#include "services/showcase/asset_store/showcase_remote_rows.h"
#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "services/storage/verified_blob_cache.h"

#include <QFuture>
#include <QPromise>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace vd {

// Lives as long as its provider: the rows must outlive every operation started.
class ShowcaseAssetStore {
  public:
    static constexpr std::int64_t kSweepBudget = 67108864;
    static constexpr std::int64_t kDownloadCap = 8388608;

    ShowcaseAssetStore(ShowcaseAssetCatalog catalog, ShowcaseRemoteRows& rows,
                       VerifiedBlobCache::ClientFactory clientFactory = {});

    // Calls for an id while one runs share its result; a finished call is forgotten.
    QFuture<ShowcaseAssetResult> ensure(const std::string& id);

    const ShowcaseAssetCatalog& catalog() const { return _catalog; }

    // The folder of an asset kind inside the store's folder.
    static std::string leafOf(ShowcaseAssetKind kind);

  private:
    Task<void> run(std::string id, std::shared_ptr<QPromise<ShowcaseAssetResult>> promise);
    Task<ShowcaseAssetResult> ensureEntry(ShowcaseCatalogEntry entry);
    Task<ShowcaseAssetResult> download(ShowcaseCatalogEntry entry, ShowcaseRemoteAsset row);
    Task<ShowcaseAssetResult> cacheBundledAsset(ShowcaseCatalogEntry entry, std::string assetPath);
    Task<ShowcaseAssetResult> fromIndexOrUnreachable(ShowcaseCatalogEntry entry);
    Task<std::filesystem::path> indexFile();
    // The remembered file with the size it was checked at.
    Task<std::optional<std::pair<std::filesystem::path, std::int64_t>>> fromIndex(ShowcaseCatalogEntry entry);
    Task<void> sweep(ShowcaseCatalogEntry entry, std::string name);

    ShowcaseAssetCatalog _catalog;
    ShowcaseRemoteRows& _rows;
    std::unique_ptr<VerifiedBlobCache> _cache;
    std::map<std::string, QFuture<ShowcaseAssetResult>> _inFlight;
    // Reads and changes of the index, and sweeps, one after another off the UI thread: an update
    // never interleaves with another, and a sweep sees the entry just remembered.
    SerialQueue _indexQueue;
};

}  // namespace vd
