/*
 * Keeps a most-recent-first list of folders in the preference store and sweeps them on a worker
 * thread. Reading, changing and writing the list happens under one mutex, so two remember() calls
 * on the same object cannot lose each other's entry.
 */
#include "runner/services/partial_export_folders.h"

#include "runner/services/partial_export.h"

#include "framework/async/worker_pool.h"
#include "framework/prefs/preference_store.h"

#include <climits>
#include <string>
#include <utility>

namespace vd {

namespace fs = std::filesystem;

namespace {

bool isSensibleFolder(const std::string& text) {
    // PATH_MAX counts the closing null, hence the strict comparison.
    return !text.empty() && text.size() < PATH_MAX && text.find('\0') == std::string::npos &&
           fs::path(text).is_absolute();
}

}  // namespace

PartialExportFolders::PartialExportFolders(StoreOpener openStore) : _openStore(std::move(openStore)) {}

PartialExportFolders::~PartialExportFolders() = default;

void PartialExportFolders::remember(const fs::path& folder) {
    MutexLock lock(_mutex);
    const std::unique_ptr<PreferenceStore> store = _openStore();
    std::vector<fs::path> folders = foldersIn(*store);
    // Already first: the store needs no write. Paths compare by their text, so "/a/b" and "/a/b/"
    // are two entries.
    if (!folders.empty() && folders.front() == folder) return;
    // Erasing before inserting moves a known folder to the front without a duplicate. A new one
    // added to 16 makes 17, and the resize drops the oldest.
    std::erase(folders, folder);
    folders.insert(folders.begin(), folder);
    if (folders.size() > kMaxFolders) folders.resize(kMaxFolders);
    std::vector<std::string> texts;
    for (const fs::path& each : folders) texts.push_back(each.string());
    store->setStringList(kKey, texts);
}

std::vector<fs::path> PartialExportFolders::folders() const {
    MutexLock lock(_mutex);
    return foldersIn(*_openStore());
}

std::vector<fs::path> PartialExportFolders::foldersIn(const PreferenceStore& store) {
    std::vector<fs::path> folders;
    for (const std::string& text : store.getStringList(kKey).value_or(std::vector<std::string>{})) {
        // Rejected entries do not count towards the limit.
        if (folders.size() == kMaxFolders) break;
        if (isSensibleFolder(text)) folders.emplace_back(text);
    }
    return folders;
}

void sweepRememberedPartialExports(std::shared_ptr<const PartialExportFolders> folders) {
    // The shared pointer keeps the list alive until the task runs. folders() returns a copy, so
    // the mutex is free during the sweeps.
    WorkerPool::shared().post([folders = std::move(folders)] {
        for (const fs::path& folder : folders->folders()) sweepAbandonedPartialExports(folder);
    });
}

}  // namespace vd
