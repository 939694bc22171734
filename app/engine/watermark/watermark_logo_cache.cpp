/*
 * Keeps each logo's encoded bytes and, once decoded, its picture. Storing bytes starts a decode on
 * the queue, and ensure lets a caller await a decode of its own; both deliver through adopt. Every
 * put takes a new generation number, which is how a late result for replaced bytes is recognised
 * and dropped.
 */
#include "engine/watermark/watermark_logo_cache.h"

#include "engine/image/decode/srgb_decode.h"

#include <QCoreApplication>

#include <functional>

namespace vd {

WatermarkLogoCache& WatermarkLogoCache::instance() {
    static WatermarkLogoCache cache;
    return cache;
}

void WatermarkLogoCache::putBytes(const std::string& id, QByteArray bytes) {
    Entry& entry = _entries[id];
    entry.bytes = bytes;
    entry.generation = _nextGeneration++;
    entry.image.reset();
    // A mark left by a decode of the earlier bytes would make decodeInBackground return without
    // starting one for the new bytes.
    _decoding.erase(id);
    notifyListeners();
    decodeInBackground(id, std::move(bytes), entry.generation);
}

namespace {

// The job owns its bytes, so it can still run after the entry is gone. An ImageDecodeError becomes
// an empty result; other exceptions pass on to whoever receives the outcome.
std::function<std::optional<QImage>()> decodeJob(QByteArray bytes) {
    return [bytes = std::move(bytes)]() -> std::optional<QImage> {
        try {
            return decodeImageSrgbSync(bytes);
        } catch (const ImageDecodeError&) {
            return std::nullopt;
        }
    };
}

}  // namespace

Task<std::optional<QImage>> WatermarkLogoCache::decode(QByteArray bytes) {
    Task<std::optional<QImage>> decoding = _queue.run(decodeJob(std::move(bytes)));
    co_return co_await decoding;
}

// The first decode to land for a generation wins. A second one finds the image set and returns
// false, so listeners are not notified twice.
bool WatermarkLogoCache::adopt(const std::string& id, uint64_t generation, const QImage& image) {
    const auto found = _entries.find(id);
    if (found == _entries.end() || found->second.generation != generation || found->second.image) return false;
    found->second.image = image;
    notifyListeners();
    return true;
}

// A callback rather than a coroutine: a decode still running when the application ends leaves
// nothing waiting behind it.
void WatermarkLogoCache::decodeInBackground(const std::string& id, QByteArray bytes, uint64_t generation) {
    if (_decoding.contains(id)) return;
    _decoding.insert(id);
    _queue.submit(decodeJob(std::move(bytes)), qApp, [this, id, generation](Outcome<std::optional<QImage>> outcome) {
        // An undecodable logo is painted as none.
        if (outcome.hasValue())
            if (const std::optional<QImage> image = outcome.take()) adopt(id, generation, *image);
        // If generation 5 ends after 6 has replaced it, the mark belongs to the decode of 6 and
        // must stay.
        const auto found = _entries.find(id);
        if (found == _entries.end() || found->second.generation == generation) _decoding.erase(id);
    });
}

Task<std::optional<QImage>> WatermarkLogoCache::ensure(std::string id) {
    const auto found = _entries.find(id);
    if (found == _entries.end()) co_return std::nullopt;
    if (found->second.image) co_return found->second.image;
    // Copied before the wait, since the entry may be replaced or erased while the coroutine is
    // suspended and found must not be used after that.
    const uint64_t generation = found->second.generation;
    std::optional<QImage> image;
    try {
        Task<std::optional<QImage>> decoding = decode(found->second.bytes);
        image = co_await decoding;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
    if (!image) co_return std::nullopt;
    if (adopt(id, generation, *image)) co_return image;
    // Adoption fails when another decode stored the image first, or when the entry was replaced or
    // removed. The current state answers for each case, and may be no image.
    co_return this->image(id);
}

// Decodes under way are not stopped; they find no entry to adopt into. The generation counter is
// not reset, so they cannot match an entry stored later under the same id. Listeners are not
// notified.
void WatermarkLogoCache::clear() {
    _entries.clear();
    _decoding.clear();
}

void WatermarkLogoCache::keepOnly(const std::set<std::string>& kept) {
    std::erase_if(_entries, [&kept](const auto& entry) { return !kept.contains(entry.first); });
    std::erase_if(_decoding, [&kept](const std::string& id) { return !kept.contains(id); });
}

std::optional<QByteArray> WatermarkLogoCache::storedBytes(const std::string& id) const {
    const auto found = _entries.find(id);
    if (found == _entries.end()) return std::nullopt;
    return found->second.bytes;
}

std::optional<QImage> WatermarkLogoCache::image(const std::string& id) const {
    const auto found = _entries.find(id);
    if (found == _entries.end()) return std::nullopt;
    // Empty while the decode is still running, and also after it has failed.
    return found->second.image;
}

}  // namespace vd
