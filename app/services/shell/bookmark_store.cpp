#include "services/shell/bookmark_store.h"

#include "framework/threads/mutex.h"

#include <filesystem>
#include <set>

namespace vd {
namespace {

std::string normalised(const std::string& path) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

struct Minted {
    Mutex lock;
    std::set<std::string> paths GUARDED_BY(lock);
};

Minted& minted() {
    static Minted shared;
    return shared;
}

}  // namespace

bool BookmarkStore::mint(const std::string& path) {
    if (path.empty()) return true;
    std::string key = normalised(path);
    Minted& all = minted();
    const MutexLock guard(all.lock);
    all.paths.insert(std::move(key));
    return true;
}

bool BookmarkStore::isMinted(const std::string& path) {
    if (path.empty()) return false;
    const std::string key = normalised(path);
    Minted& all = minted();
    const MutexLock guard(all.lock);
    return all.paths.contains(key);
}

}  // namespace vd
