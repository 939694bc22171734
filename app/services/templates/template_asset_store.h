// The download cache of template assets (image blobs, previews, category art) under
// "templates/" in the data folder, and its pruning: once per process, files no open design uses
// go when untouched for over 30 days, then the oldest unused ones (never those touched within
// the hour) while the cache is over its budget. Only regular files directly inside the three
// folders are ever judged, by their own status: a link is never followed, so nothing outside
// "templates/" is touched. Eviction never fails; each trouble is logged and skipped.
#pragma once

#include "framework/async/task.h"
#include "framework/threads/mutex.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace vd {

class VerifiedBlobCache;

class TemplateAssetStore {
  public:
    using Clock = std::function<std::filesystem::file_time_type()>;
    static constexpr std::array<const char*, 3> kFolders = {"blobs", "previews", "category-art"};
    static constexpr std::int64_t kBudgetBytes = 524'288'000;
    static constexpr std::chrono::seconds kStaleAge{30LL * 24 * 3600};
    static constexpr std::chrono::seconds kMinAge{3600};

    // The process's store, over the "templates" cache of the data folder.
    static TemplateAssetStore& instance();
    // clock: the file clock unless given (tests give their own).
    explicit TemplateAssetStore(std::shared_ptr<VerifiedBlobCache> cache, Clock clock = {});
    ~TemplateAssetStore();

    // Keys are "<folder>/<file name>", e.g. "previews/abc.png".
    void markInUse(const std::string& key);
    void release(const std::string& key);

    // The first call evicts; later ones do nothing.
    Task<void> evictOnce();
    Task<void> evict();

    // The keys in use and the clock, shared with the worker that prunes.
    struct Shared;

  private:
    std::shared_ptr<VerifiedBlobCache> _cache;
    std::shared_ptr<Shared> _shared;
    bool _evicted = false;
};

}  // namespace vd
