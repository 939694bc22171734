#include "services/templates/template_asset_store.h"

#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"
#include "services/storage/verified_blob_cache.h"

#include <algorithm>
#include <vector>

namespace vd {

namespace fs = std::filesystem;

// What the worker and the UI thread share: the keys in use, read again just before a delete.
struct TemplateAssetStore::Shared {
    Clock clock;
    Mutex mutex;
    std::set<std::string> inUse GUARDED_BY(mutex);
    std::map<std::string, fs::path> resolvedFiles GUARDED_BY(mutex);

    bool isInUse(const std::string& key) {
        MutexLock lock(mutex);
        return inUse.contains(key);
    }
};

namespace {

struct ScanEntry {
    fs::file_time_type at;
    std::int64_t bytes = 0;
    fs::path file;
    std::string key;
};

void logLine(const std::string& line) {
    logWarning("[templates]", line);
}

// The regular files directly inside one folder; a folder that is itself a link is not listed.
void scanFolder(const std::string& name, const fs::path& folder, std::vector<ScanEntry>& entries) {
    try {
        if (fs::is_symlink(fs::symlink_status(folder)))
            throw std::runtime_error("the folder is a link");
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const fs::file_status status = entry.symlink_status();
            if (!fs::is_regular_file(status)) continue;
            entries.push_back({entry.last_write_time(), static_cast<std::int64_t>(entry.file_size()), entry.path(),
                               name + "/" + entry.path().filename().string()});
        }
    } catch (const std::exception& error) {
        logLine("TemplateAssetStore: eviction scan of " + folder.string() + " failed: " + error.what());
    }
}

// Deletes the entry's file when it is unused, still a regular file and older than minAge.
bool deleteIfOld(TemplateAssetStore::Shared& shared, const ScanEntry& entry, fs::file_time_type now,
                 std::chrono::seconds minAge) {
    try {
        if (shared.isInUse(entry.key)) return false;
        const fs::file_status status = fs::symlink_status(entry.file);
        if (!fs::is_regular_file(status)) return false;
        if (now - fs::last_write_time(entry.file) <= minAge) return false;
        if (shared.isInUse(entry.key)) return false;
        fs::remove(entry.file);
        MutexLock lock(shared.mutex);
        shared.resolvedFiles.erase(entry.key);
        return true;
    } catch (const std::exception& error) {
        logLine("TemplateAssetStore: could not evict " + entry.key + ": " + error.what());
        return false;
    }
}

void evictScanned(TemplateAssetStore::Shared& shared, std::vector<ScanEntry> entries) {
    const fs::file_time_type now = shared.clock();
    std::vector<ScanEntry> kept;
    for (ScanEntry& entry : entries) {
        const bool stale = !shared.isInUse(entry.key) && now - entry.at > TemplateAssetStore::kStaleAge;
        if (!stale || !deleteIfOld(shared, entry, now, TemplateAssetStore::kStaleAge)) kept.push_back(std::move(entry));
    }
    std::int64_t total = 0;
    for (const ScanEntry& entry : kept) total += entry.bytes;
    std::stable_sort(kept.begin(), kept.end(), [](const ScanEntry& a, const ScanEntry& b) { return a.at < b.at; });
    for (const ScanEntry& entry : kept) {
        if (total <= TemplateAssetStore::kBudgetBytes) break;
        if (shared.isInUse(entry.key) || now - entry.at < TemplateAssetStore::kMinAge) continue;
        if (deleteIfOld(shared, entry, now, TemplateAssetStore::kMinAge)) total -= entry.bytes;
    }
}

}  // namespace

TemplateAssetStore& TemplateAssetStore::instance() {
    static TemplateAssetStore store(std::make_shared<VerifiedBlobCache>("templates"));
    return store;
}

TemplateAssetStore::TemplateAssetStore(std::shared_ptr<VerifiedBlobCache> cache, Clock clock)
    : _cache(std::move(cache)), _shared(std::make_shared<Shared>()) {
    _shared->clock = clock ? std::move(clock) : Clock([] { return fs::file_time_type::clock::now(); });
}

TemplateAssetStore::~TemplateAssetStore() = default;

void TemplateAssetStore::markInUse(const std::string& key) {
    MutexLock lock(_shared->mutex);
    _shared->inUse.insert(key);
}

void TemplateAssetStore::release(const std::string& key) {
    MutexLock lock(_shared->mutex);
    _shared->inUse.erase(key);
}

Task<void> TemplateAssetStore::evictOnce() {
    if (_evicted) co_return;
    _evicted = true;
    Task<void> evicting = evict();
    co_await evicting;
}

Task<void> TemplateAssetStore::evict() {
    std::vector<std::pair<std::string, fs::path>> folders;
    for (const char* name : kFolders) {
        try {
            Task<fs::path> making = _cache->directory(name);
            folders.emplace_back(name, co_await making);
        } catch (const std::exception& error) {
            logLine(std::string("TemplateAssetStore: eviction scan of ") + name + " failed: " + error.what());
        }
    }
    // Listing, status reads and deletes are blocking calls: a worker makes them.
    OffThreadAwaiter<bool> pruning(
        workerPoolExecutor(),
        [shared = _shared, folders] {
            std::vector<ScanEntry> entries;
            for (const auto& [name, folder] : folders) scanFolder(name, folder, entries);
            evictScanned(*shared, std::move(entries));
            return true;
        });
    co_await pruning;
}

}  // namespace vd
