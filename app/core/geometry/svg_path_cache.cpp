/*
 * Keeps parsed paths by their text in one store guarded by a mutex, which each access takes;
 * overlong texts bypass both.
 */
#include "core/geometry/svg_path_cache.h"

#include "core/geometry/svg_path.h"
#include "framework/threads/mutex.h"

#include <string>
#include <unordered_map>

namespace vd {
namespace {

struct Store {
    Mutex mutex;
    std::unordered_map<std::string, QPainterPath> paths GUARDED_BY(mutex);
};

// Built on first use, which C++ makes safe between threads.
Store& store() {
    static Store instance;
    return instance;
}

}  // namespace

QPainterPath SvgPathCache::parse(std::string_view text) {
    if (text.size() > kMaxCachedTextBytes) return parseSvgPath(text);
    Store& s = store();
    MutexLock lock(s.mutex);
    const std::string key(text);
    if (const auto it = s.paths.find(key); it != s.paths.end()) return it->second;
    // Paths handed out earlier survive this, as they hold their own reference to the shared data.
    if (s.paths.size() >= kMaxEntries) s.paths.clear();
    // Parsing under the lock makes a second thread wait for the entry instead of parsing the same
    // text again.
    return s.paths.emplace(key, parseSvgPath(text)).first->second;
}

void SvgPathCache::clear() {
    Store& s = store();
    MutexLock lock(s.mutex);
    s.paths.clear();
}

size_t SvgPathCache::size() {
    Store& s = store();
    MutexLock lock(s.mutex);
    return s.paths.size();
}

}  // namespace vd
