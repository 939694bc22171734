/*
 * Keeps one process-wide list of art kinds behind a mutex. Adding a kind searches the list by
 * schema token and either swaps the match in place or appends, so a replacement keeps its
 * position. Lookups hand out shared pointers, which keep a kind alive after it is replaced or
 * cleared.
 */
#include "engine/generators/corner_art/corner_art_catalog.h"

#include "framework/threads/mutex.h"

#include <algorithm>

namespace vd {
namespace {

struct ArtKinds {
    Mutex mutex;
    std::vector<std::shared_ptr<const CornerArt>> kinds GUARDED_BY(mutex);
};

ArtKinds& artKinds() {
    // Built on first use, so kinds can be added during static initialisation, whatever the order.
    static ArtKinds instance;
    return instance;
}

}  // namespace

void CornerArtCatalog::add(std::shared_ptr<const CornerArt> kind) {
    ArtKinds& a = artKinds();
    MutexLock lock(a.mutex);
    const std::string& token = kind->schema()->token();
    const auto it = std::find_if(a.kinds.begin(), a.kinds.end(),
                                 [&](const auto& existing) { return existing->schema()->token() == token; });
    if (it != a.kinds.end())
        *it = std::move(kind);
    else
        a.kinds.push_back(std::move(kind));
}

std::shared_ptr<const CornerArt> CornerArtCatalog::find(std::string_view token) {
    ArtKinds& a = artKinds();
    MutexLock lock(a.mutex);
    for (const auto& kind : a.kinds)
        if (kind->schema()->token() == token) return kind;
    return nullptr;
}

std::vector<std::shared_ptr<const CornerArt>> CornerArtCatalog::all() {
    ArtKinds& a = artKinds();
    MutexLock lock(a.mutex);
    // Returns a copy, so callers walk it without holding the mutex.
    return a.kinds;
}

std::vector<std::pair<std::string, ParamValues>> CornerArtCatalog::defaultsByToken() {
    std::vector<std::pair<std::string, ParamValues>> out;
    for (const auto& kind : all()) out.emplace_back(kind->schema()->token(), kind->schema()->defaults());
    return out;
}

void CornerArtCatalog::clearForTesting() {
    ArtKinds& a = artKinds();
    MutexLock lock(a.mutex);
    a.kinds.clear();
}

}  // namespace vd
