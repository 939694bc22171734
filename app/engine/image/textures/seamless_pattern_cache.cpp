/*
 * Turns textures into repeating tiles and keeps the finished ones in a list ordered by use. On a
 * miss lookup returns null and starts ensure without waiting; ensure marks the key pending and
 * awaits make, which loads the texture, runs the tile maker on a worker and stores the tile
 * through remember. The notice sent there tells a caller that got null to ask again. Library keys
 * bypass the list and go to the texture cache.
 */
#include "engine/image/textures/seamless_pattern_cache.h"

#include "engine/image/textures/material_texture_cache.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vd {
namespace {

SeamlessPatternCache::TileMaker& tileMaker() {
    static SeamlessPatternCache::TileMaker maker;
    return maker;
}

// Copies row by row, so the bytes are tightly packed whatever the image's stride: 512 x 512 gives
// 1,048,576 bytes.
std::vector<std::uint8_t> straightRgba(const QImage& image) {
    const QImage straight = image.convertToFormat(QImage::Format_RGBA8888);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(straight.width()) * straight.height() * 4);
    for (int y = 0; y < straight.height(); ++y)
        std::memcpy(bytes.data() + static_cast<size_t>(y) * straight.width() * 4, straight.constScanLine(y),
                    static_cast<size_t>(straight.width()) * 4);
    return bytes;
}

QImage imageOf(const std::vector<std::uint8_t>& rgba, int width, int height) {
    // The bytes come from an installed function; with too few of them the copy below would read
    // past their end.
    if (rgba.size() != static_cast<size_t>(width) * height * 4)
        throw std::runtime_error("the seamless tile is not the size of its texture");
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), rgba.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<size_t>(width) * 4);
    return image;
}

}  // namespace

SeamlessPatternCache& SeamlessPatternCache::instance() {
    static SeamlessPatternCache cache(MaterialTextureCache::instance());
    return cache;
}

// Only a reference is kept, so the texture cache must outlive this one.
SeamlessPatternCache::SeamlessPatternCache(MaterialTextureCache& textures) : _textures(textures) {}

void SeamlessPatternCache::setTileMaker(TileMaker maker) {
    tileMaker() = std::move(maker);
}

// Leaves the order alone, so asking does not protect a tile from being dropped as lookup does.
bool SeamlessPatternCache::isReady(const std::string& key) const {
    if (MaterialTextureCache::isLibraryPath(key)) return _textures.contains(key);
    return std::any_of(_ready.begin(), _ready.end(), [&](const auto& entry) { return entry.first == key; });
}

void SeamlessPatternCache::forget(const std::vector<std::string>& keys) {
    std::erase_if(
        _ready, [&keys](const auto& entry) { return std::find(keys.begin(), keys.end(), entry.first) != keys.end(); });
}

SeamlessPatternCache::Texture SeamlessPatternCache::lookup(const std::string& key) {
    if (MaterialTextureCache::isLibraryPath(key)) {
        Texture texture = _textures.get(key);
        if (!texture) _textures.requestLoad(key);
        return texture;
    }
    const auto found =
        std::find_if(_ready.begin(), _ready.end(), [&](const auto& entry) { return entry.first == key; });
    if (found != _ready.end()) {
        // Relinks the node at the newest end without copying the tile; the front stays the next to
        // be dropped.
        _ready.splice(_ready.end(), _ready, found);
        return _ready.back().second;
    }
    // The lambda captures nothing: parameters are copied into the coroutine's frame, while
    // captures would die with the temporary lambda at the first suspension. Once ensure has put
    // the key in _pending, further lookups start no second build.
    if (!_pending.contains(key))
        [](SeamlessPatternCache* cache, std::string wanted) -> Task<void> {
            try {
                Task<Texture> building = cache->ensure(std::move(wanted));
                co_await building;
            } catch (const std::exception&) {
            }
        }(this, key);
    return nullptr;
}

Task<SeamlessPatternCache::Texture> SeamlessPatternCache::ensure(std::string key) {
    if (MaterialTextureCache::isLibraryPath(key)) {
        Task<Texture> loading = _textures.ensure(std::move(key));
        co_return co_await loading;
    }
    const auto found =
        std::find_if(_ready.begin(), _ready.end(), [&](const auto& entry) { return entry.first == key; });
    if (found != _ready.end()) co_return found->second;
    _pending.insert(key);
    // The key must leave _pending on both paths; if it stayed after a failure, lookup would never
    // start a build for it again.
    try {
        Task<Texture> making = make(key);
        Texture tile = co_await making;
        _pending.erase(key);
        co_return tile;
    } catch (...) {
        _pending.erase(key);
        throw;
    }
}

Task<SeamlessPatternCache::Texture> SeamlessPatternCache::make(std::string key) {
    Task<Texture> loading = _textures.ensure(key);
    const Texture texture = co_await loading;
    if (!texture || texture->isNull()) co_return nullptr;
    Texture tile = texture;
    // The maker is copied, so installing another does not disturb a build under way. The pixels
    // are copied out before the job is handed over. With no maker the texture's own image is
    // shared as the tile.
    if (const TileMaker maker = tileMaker()) {
        const int width = texture->width(), height = texture->height();
        const Executor onWorker = workerPoolExecutor();
        OffThreadAwaiter<Texture> making(onWorker, [maker, rgba = straightRgba(*texture), width, height]() mutable {
            return std::make_shared<const QImage>(imageOf(maker(std::move(rgba), width, height), width, height));
        });
        tile = co_await making;
    }
    remember(key, tile);
    co_return tile;
}

void SeamlessPatternCache::remember(const std::string& key, Texture tile) {
    // Two ensure calls for one key can both build; dropping the earlier tile keeps one entry per
    // key.
    std::erase_if(_ready, [&](const auto& entry) { return entry.first == key; });
    // With twelve kept, a thirteenth goes to the back and the front one is dropped; callers
    // holding that tile keep it alive.
    _ready.emplace_back(key, std::move(tile));
    while (_ready.size() > kCapacity) _ready.pop_front();
    notifyListeners();
}

}  // namespace vd
