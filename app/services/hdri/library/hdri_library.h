// The editor's library of installed HDRIs: one folder per asset and resolution under "hdris"
// with the environment file and the sky picture, listed in library.json and kept within a byte
// budget, least recently used out first. Runs on the UI thread's event loop; the bake runs on a
// worker.
#pragma once

#include "framework/async/task.h"
#include "services/hdri/library/hdri_bake.h"
#include "services/hdri/library/hdri_library_entry.h"
#include "services/hdri/library/hdri_library_store.h"
#include "services/hdri/library/hdri_source.h"

#include <QByteArray>
#include <QFuture>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vd {

inline constexpr int64_t kHdriLibraryByteBudget = 67108864;

class HdriLibrary {
  public:
    using BakeStep = std::function<Task<HdriBakeResult>(QByteArray)>;

    explicit HdriLibrary(std::shared_ptr<HdriLibraryStore> store);

    // Downloads, bakes and files the asset at the resolution; an installed key is only touched.
    // Throws PolyHavenException (no .hdr file, a failed download), HdrFormatException (bytes
    // the decoder refuses) or a write failure; a failed install leaves no folder behind.
    Task<HdriLibraryEntry> install(PolyHavenAttribution asset, HdriSource& client, PolyHavenResolution resolution);
    Task<void> touch(std::string key);
    Task<void> remove(std::string key);
    // The most recently used entry of the asset at any resolution.
    Task<std::optional<HdriLibraryEntry>> findAny(std::string assetId);

    // Bytes of environment files and sky pictures the library keeps at most.
    int64_t debugByteBudget = kHdriLibraryByteBudget;
    // Bakes downloaded bytes; by default bakeHdri on the worker pool.
    BakeStep debugBake = bakeHdriOnWorker;
    // The loaded entries (empty before the first operation).
    const std::map<std::string, HdriLibraryEntry>& debugEntries() const { return _entries; }

  private:
    Task<void> load();
    Task<void> loadOnce();
    Task<void> save();
    void evict(const std::string& keep);
    std::filesystem::path entryDir(const std::string& key) const;
    void deleteEntryDir(const std::string& key) const;

    std::shared_ptr<HdriLibraryStore> _store;
    std::map<std::string, HdriLibraryEntry> _entries;
    std::optional<QFuture<void>> _loading;
    bool _loaded = false;
    bool _resolved = false;
    int64_t _useCounter = 0;
    std::filesystem::path _dir;
};

// All bytes of the file, or none when it does not exist or cannot be read (logged).
std::optional<std::vector<uint8_t>> readEnvBlob(const std::string& path);

}  // namespace vd
