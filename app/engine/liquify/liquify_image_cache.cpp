/*
 * Keeps baked liquify pictures in a list ordered by use, with an index from key to list node and a
 * running byte total. A lookup builds the key, touches a hit or bakes and stores a miss, and put
 * then evicts from the front. The list, index and total must change together, which is why single
 * entries leave through remove.
 */
#include "engine/liquify/liquify_image_cache.h"

#include "layers/liquify/liquify_mesh.h"
#include "engine/liquify/liquify_mesh_painter.h"

namespace vd {
namespace {

// Four bytes a pixel, widened before multiplying so that large pictures do not overflow an int.
std::int64_t bytesOf(const QImage& image) { return std::int64_t(image.width()) * image.height() * 4; }

}  // namespace

LiquifyImageCache& LiquifyImageCache::instance() {
    static LiquifyImageCache cache;
    return cache;
}

std::string LiquifyImageCache::keyFor(const std::string& layerId, const QImage& source, const LiquifyMesh& mesh) {
    // The token is a serial, not a clock reading: two lookups in one tick after an invalidation
    // still get different keys. The source's serial makes a replaced picture bake anew.
    auto [token, added] = _tokens.try_emplace(layerId, _nextToken);
    // The serial moves on only when a layer had no token, so repeated lookups of an unchanged
    // layer give the same key.
    if (added) ++_nextToken;
    return layerId + "|" + std::to_string(token->second) + "|" + std::to_string(source.cacheKey()) + "|" +
           mesh.signature();
}

std::shared_ptr<const QImage> LiquifyImageCache::getEffectiveMeshSync(const std::string& layerId,
                                                                      const std::shared_ptr<const QImage>& source,
                                                                      const LiquifyMesh& mesh) {
    // A missing or empty source gives null and leaves no token or entry behind.
    if (!source || source->isNull()) return nullptr;
    const std::string key = keyFor(layerId, *source, mesh);
    if (std::shared_ptr<const QImage> hit = touch(key)) return hit;
    auto baked = std::make_shared<const QImage>(LiquifyMeshPainter::bakeToImageSync(mesh, *source));
    ++_bakes;
    put(key, baked);
    return baked;
}

std::shared_ptr<const QImage> LiquifyImageCache::touch(const std::string& key) {
    const auto it = _index.find(key);
    if (it == _index.end()) return nullptr;
    // Splicing moves the node to the newest end without copying it, so the iterator held in the
    // index stays valid.
    _entries.splice(_entries.end(), _entries, it->second);
    return it->second->image;
}

void LiquifyImageCache::put(const std::string& key, std::shared_ptr<const QImage> image) {
    // An older entry under this key goes first, or its bytes would be counted twice.
    if (const auto it = _index.find(key); it != _index.end()) remove(it->second);
    const std::int64_t bytes = bytesOf(*image);
    // Stored, it would evict itself and everything else; the caller's copy stays valid for its paint.
    if (bytes > kBudgetBytes) return;
    _entries.push_back(Entry{key, std::move(image), bytes});
    _index[key] = std::prev(_entries.end());
    _usedBytes += bytes;
    evictUntilWithinBudget();
}

void LiquifyImageCache::remove(Entries::iterator it) {
    _usedBytes -= it->bytes;
    // The index is erased first because the key is read from the node that the next line destroys.
    _index.erase(it->key);
    _entries.erase(it);
}

void LiquifyImageCache::evictUntilWithinBudget() {
    while (_usedBytes > kBudgetBytes && !_entries.empty()) remove(_entries.begin());
}

void LiquifyImageCache::invalidateLayer(const std::string& layerId) {
    // The separator keeps layer "1" from dropping the bakes of layer "12".
    const std::string prefix = layerId + "|";
    for (auto it = _entries.begin(); it != _entries.end();) {
        const auto next = std::next(it);
        if (it->key.starts_with(prefix)) remove(it);
        it = next;
    }
    _tokens.erase(layerId);
}

void LiquifyImageCache::clear() {
    // _nextToken keeps counting, so a key made before the clear does not come back.
    _entries.clear();
    _index.clear();
    _tokens.clear();
    _usedBytes = 0;
}

}  // namespace vd
