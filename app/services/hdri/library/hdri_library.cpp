/*
 * Keeps installed HDRIs on disk, one folder per asset and resolution, with an index held in memory
 * and written through the store. Public operations first await load(), which reads the index once
 * and fills _entries and _dir; changes then go to memory and out again through save(). install()
 * downloads, bakes and writes the files, then evicts the least recently used entries if the byte
 * budget is exceeded. Recency is a counter, _useCounter, that is stamped on an entry at each
 * install or touch, so no clock is involved.
 */
#include "services/hdri/library/hdri_library.h"

#include "framework/async/worker_pool.h"
#include "framework/io/atomic_file_write.h"
#include "framework/io/outside_file.h"
#include "framework/logging/log.h"
#include "services/hdri/library/hdri_asset_id.h"
#include "services/polyhaven/model/polyhaven_exception.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <variant>
#include <vector>

namespace vd {
namespace {

constexpr const char* kLog = "HdriLibrary";
// 256 MiB, or 268,435,456 bytes.
constexpr std::int64_t kMaxEnvBlobBytes = std::int64_t{256} << 20;

// Keys have the form id@resolution; the folder replaces the '@' with an underscore.
std::string folderName(std::string key) {
    std::replace(key.begin(), key.end(), '@', '_');
    return key;
}

}  // namespace

HdriLibrary::HdriLibrary(std::shared_ptr<HdriLibraryStore> store) : _store(std::move(store)) {}

Task<void> HdriLibrary::load() {
    if (_loaded) co_return;
    // Callers that arrive while the first read runs wait for that read instead of starting one.
    if (!_loading) {
        auto promise = std::make_shared<QPromise<void>>();
        // Set before the read starts, so a caller arriving during the read finds it and waits.
        _loading = promise->future();
        promise->start();
        // Runs detached: the promise carries its outcome to every waiter.
        static_cast<void>([](HdriLibrary* self, std::shared_ptr<QPromise<void>> promise) -> Task<void> {
            // self and promise are parameters, not captures: a coroutine keeps its parameters in
            // its own frame, while captures would vanish with the temporary lambda.
            try {
                co_await self->loadOnce();
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        }(this, promise));
    }
    // A copy, because another waiter may reset _loading while this one is suspended.
    QFuture<void> loading = *_loading;
    try {
        co_await loading;
    } catch (...) {
        // Cleared so that the next operation starts a new read instead of meeting the old failure
        // again.
        _loading.reset();
        throw;
    }
    if (!_loaded) {
        // The read failed: the next operation tries again; this one reports the failure.
        _loading.reset();
        // Rethrows an exception stored in the future; the general error below is for a read that
        // ended without one.
        loading.waitForFinished();
        throw std::runtime_error("HdriLibrary: the library could not be read");
    }
}

Task<void> HdriLibrary::loadOnce() {
    const HdriStoreRead read = co_await _store->read();
    // Needed before the loop, as entryDir() builds its paths from _dir.
    _dir = co_await _store->assetDirectory();
    std::map<std::string, HdriLibraryEntry> entries;
    if (read.json && read.json->is_object()) {
        const auto list = read.json->find("entries");
        if (list != read.json->end() && list->is_object()) {
            for (const auto& [name, value] : list->items()) {
                if (!value.is_object()) continue;
                auto entry = HdriLibraryEntry::fromJson(value);
                // A malformed entry is skipped on its own and the others still load.
                if (!entry) continue;
                // Stored paths are not trusted: the files of a key live only in its own folder.
                const auto folder = entryDir(entry->key());
                // Filed under the key computed from the entry, not under the name in the JSON, so
                // index and folder always match. If two entries give the same key, the later one
                // stays.
                entries[entry->key()] = entry->copyWith((folder / "env.tenv").string(), (folder / "sky.jpg").string());
            }
        }
    }
    // The counter resumes from the highest stored value: with 3, 9 and 7 on file, the next use is
    // stamped 10. Starting from zero would make new uses look older than stored ones.
    int64_t highest = 0;
    for (const auto& [key, entry] : entries) highest = std::max(highest, entry.useSeq);
    _entries = std::move(entries);
    _useCounter = highest;
    _resolved = read.resolved;
    // Set last, after the other members are in place, because load() returns at once when it sees
    // this flag.
    _loaded = true;
}

Task<void> HdriLibrary::save() {
    // If the read did not report itself resolved, changes stay in memory and the stored index is
    // left as it is.
    if (!_loaded || !_resolved) co_return;
    Json entries = Json::object();
    for (const auto& [key, entry] : _entries) entries[key] = entry.toJson();
    Json json = Json::object();
    json["entries"] = std::move(entries);
    co_await _store->write(std::move(json));
}

std::filesystem::path HdriLibrary::entryDir(const std::string& key) const {
    return _dir / folderName(key);
}

void HdriLibrary::deleteEntryDir(const std::string& key) const {
    const auto at = key.find('@');
    // Only folders of well-formed keys, directly inside the library folder, are ever deleted.
    if (_dir.empty() || at == std::string::npos || !isValidHdriAssetId(key.substr(0, at)) ||
        !resolutionFromKey(key.substr(at + 1)))
        return;
    // The error_code form does not throw on a file system error, so a folder that cannot be
    // deleted does not stop the caller.
    std::error_code error;
    std::filesystem::remove_all(entryDir(key), error);
}

// With a budget of 100 and entries of 50, 40 and a kept 30, the total is 120; deleting the older
// 50 brings it to 70 and the loop stops. The kept entry stays even if it exceeds the budget alone.
void HdriLibrary::evict(const std::string& keep) {
    int64_t total = 0;
    for (const auto& [key, entry] : _entries) total += entry.bytes;
    if (total <= debugByteBudget) return;
    // Copies, since the loop below erases from _entries while it still needs each entry's key and
    // size.
    std::vector<HdriLibraryEntry> candidates;
    for (const auto& [key, entry] : _entries)
        if (key != keep) candidates.push_back(entry);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.useSeq < b.useSeq; });
    for (const auto& entry : candidates) {
        if (total <= debugByteBudget) break;
        deleteEntryDir(entry.key());
        _entries.erase(entry.key());
        total -= entry.bytes;
    }
}

Task<HdriLibraryEntry> HdriLibrary::install(PolyHavenAttribution asset, HdriSource& client,
                                            PolyHavenResolution resolution) {
    co_await load();
    // Checked before the id becomes part of a folder path or a request.
    if (!isValidHdriAssetId(asset.assetId))
        throw PolyHavenException(asset.name + " has an asset id the library cannot file");
    const std::string key = asset.assetId + "@" + resolutionKey(resolution);
    // Already installed: this counts as a use and nothing is downloaded.
    if (_entries.count(key)) {
        co_await touch(key);
        co_return _entries.at(key);
    }
    const std::optional<HdriFileRef> file = co_await client.hdriFile(asset.assetId, resolution);
    if (!file) throw PolyHavenException(asset.name + " publishes no .hdr file");

    const std::filesystem::path folder = entryDir(key);
    std::exception_ptr failure;
    try {
        std::filesystem::create_directories(folder);
        const QByteArray bytes = co_await client.download(file->url);
        // Shared, because std::function needs a copyable job and this avoids copying both files;
        // the sizes are also read from it after the job has run.
        auto baked = std::make_shared<const HdriBakeResult>(co_await debugBake(bytes));
        const std::filesystem::path envPath = folder / "env.tenv";
        const std::filesystem::path skyPath = folder / "sky.jpg";
        // Each file goes through a temporary file and a rename, off the UI thread. The job is
        // named before the await: GCC 12 mishandles init-captures inside co_await expressions.
        std::function<QByteArray(QByteArray)> writeFiles = [envPath, skyPath, baked](QByteArray) {
            writeFileAtomically(envPath,
                                std::string_view(reinterpret_cast<const char*>(baked->env.data()), baked->env.size()));
            writeFileAtomically(skyPath,
                                std::string_view(reinterpret_cast<const char*>(baked->sky.data()), baked->sky.size()));
            return QByteArray();
        };
        co_await WorkerPool::shared().run(std::move(writeFiles), QByteArray());
        const auto envSize = static_cast<int64_t>(baked->env.size());
        const auto skySize = static_cast<int64_t>(baked->sky.size());
        // The entry is built only after both writes have succeeded, so the index does not list an
        // asset whose files are still being written.
        HdriLibraryEntry entry;
        entry.assetId = asset.assetId;
        entry.resolution = resolution;
        entry.env = envPath.string();
        entry.sky = skyPath.string();
        entry.attribution = PolyHavenAttribution{asset.assetId, asset.name, asset.authors};
        entry.bytes = envSize + skySize;
        // Stamped with the highest number so far, which makes it the most recently used.
        entry.useSeq = ++_useCounter;
        _entries[key] = entry;
        // Eviction comes before save(), so one write records both the new entry and the dropped
        // ones.
        evict(key);
        co_await save();
        co_return entry;
    } catch (...) {
        // Only recorded here; the cleanup below runs outside the handler and then passes the same
        // exception to the caller.
        failure = std::current_exception();
    }
    deleteEntryDir(key);
    // Needed too, because a failing save() comes after the entry was added; without it the index
    // would point at the deleted folder.
    _entries.erase(key);
    std::rethrow_exception(failure);
}

Task<void> HdriLibrary::touch(std::string key) {
    co_await load();
    const auto it = _entries.find(key);
    // An unknown key is ignored, without a write.
    if (it == _entries.end()) co_return;
    it->second = it->second.withUseSeq(++_useCounter);
    co_await save();
}

Task<void> HdriLibrary::remove(std::string key) {
    co_await load();
    // Nothing is deleted or saved for a key that is not in the index.
    if (_entries.erase(key) == 0) co_return;
    deleteEntryDir(key);
    co_await save();
}

Task<std::optional<HdriLibraryEntry>> HdriLibrary::findAny(std::string assetId) {
    co_await load();
    std::optional<HdriLibraryEntry> best;
    for (const auto& [key, entry] : _entries)
        if (entry.assetId == assetId && (!best || entry.useSeq > best->useSeq)) best = entry;
    // Empty when the asset is not installed in any resolution.
    co_return best;
}

std::optional<std::vector<uint8_t>> readEnvBlob(const std::string& path) {
    // Environment files are a few hundred kilobytes; anything near the cap is not one.
    OutsideFileOpen opened = openOutsideFile(std::filesystem::absolute(path), kMaxEnvBlobBytes);
    if (const auto* refusal = std::get_if<OutsideFileRefusal>(&opened)) {
        // A missing file is an ordinary case and stays out of the log; other refusals are noted.
        // Callers get nullopt for both.
        if (refusal->problem != OutsideFileProblem::missing)
            logDebug(kLog, "cannot read " + path + " (" + refusal->text + ")");
        return std::nullopt;
    }
    // Reading can still fail after a successful open, and that too becomes nullopt instead of an
    // exception.
    try {
        const std::string bytes = std::get<OutsideFile>(opened).readAll();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    } catch (const std::exception& error) {
        logDebug(kLog, "cannot read " + path + " (" + error.what() + ")");
        return std::nullopt;
    }
}

}  // namespace vd
