/*
 * Keeps the decoded pictures in one ordered map, where the keys of a layer lie side by side and
 * are found by their common prefix. A reconcile first erases the entries that no longer match the
 * layer's slots, then decodes the missing pictures one by one and hands each to `put`. Each entry
 * keeps the bytes object it was decoded from, and the next reconcile compares that pointer to tell
 * whether the slot changed.
 */
#include "engine/image/collage_slot_image_cache/collage_slot_image_cache.h"

#include "framework/logging/log.h"
#include "layers/collage/collage_layer.h"
#include "engine/image/decode/srgb_decode.h"

#include <charconv>
#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vd {
namespace {

// Turns a null or empty image into an exception, so `reconcile` meets one kind of failure.
Task<CollageSlotImageCache::ImagePtr> decodeSlot(QByteArray bytes) {
    Task<ImagePtr> decoding = decodeImageSrgb(std::move(bytes));
    ImagePtr image = co_await std::move(decoding);
    if (!image || image->isNull()) throw std::runtime_error("the picture could not be decoded");
    co_return image;
}

// The slot index a key names after the layer's prefix, or none when the rest is not a number.
std::optional<size_t> indexAfter(const std::string& key, size_t prefixLength) {
    const char* first = key.data() + prefixLength;
    const char* last = key.data() + key.size();
    size_t index = 0;
    const auto [end, error] = std::from_chars(first, last, index);
    // The whole rest must be digits: "12" gives 12, while "12a" stops before the end and gives
    // none, as does an empty rest.
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return index;
}

bool hasPicture(const CollageSlot& slot) {
    return slot.bytes && !slot.bytes->isEmpty();
}

}  // namespace

CollageSlotImageCache& CollageSlotImageCache::instance() {
    static CollageSlotImageCache cache;
    return cache;
}

CollageSlotImageCache::CollageSlotImageCache(Decoder decoder)
    : _decode(decoder ? std::move(decoder) : Decoder(decodeSlot)) {}

std::string CollageSlotImageCache::keyFor(const std::string& layerId, size_t index) {
    return layerId + "#" + std::to_string(index);
}

CollageSlotImageCache::ImagePtr CollageSlotImageCache::get(const std::string& key) const {
    const auto found = _slots.find(key);
    return found == _slots.end() ? nullptr : found->second.image;
}

bool CollageSlotImageCache::holdsLayer(const std::string& layerId) const {
    const std::string prefix = layerId + "#";
    // The first key not below the prefix is the one to test: if it does not begin with the prefix,
    // no key does.
    const auto at = _slots.lower_bound(prefix);
    return at != _slots.end() && at->first.starts_with(prefix);
}

bool CollageSlotImageCache::dropStale(const CollageLayer& layer) {
    const std::string prefix = layer.id() + "#";
    const std::vector<CollageSlot>& pictures = layer.fields().collageSlots;
    bool dropped = false;
    auto at = _slots.lower_bound(prefix);
    while (at != _slots.end() && at->first.starts_with(prefix)) {
        const std::optional<size_t> index = indexAfter(at->first, prefix.size());
        // The range test comes first because it guards the indexing after it. With two slots left,
        // the keys ending in #2 and #3 go. A key whose rest is no number, such as "a#b#0" seen
        // from layer "a", belongs to another layer and stays.
        const bool stale = index && (*index >= pictures.size() || !hasPicture(pictures[*index]) ||
                                     at->second.bytes != pictures[*index].bytes);
        if (stale) {
            at = _slots.erase(at);
            dropped = true;
        } else {
            ++at;
        }
    }
    return dropped;
}

// The layer is taken as a shared pointer by value, so the `pictures` reference stays valid across
// the waits below.
Task<void> CollageSlotImageCache::reconcile(std::shared_ptr<const CollageLayer> layer) {
    if (dropStale(*layer)) notifyListeners();
    const std::vector<CollageSlot>& pictures = layer->fields().collageSlots;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const std::string key = keyFor(layer->id(), i);
        // Looked up anew on each round, so a picture that was put here during an earlier wait is
        // not decoded twice.
        if (!hasPicture(pictures[i]) || _slots.contains(key)) continue;
        try {
            Task<ImagePtr> decoding = _decode(*pictures[i].bytes);
            ImagePtr image = co_await std::move(decoding);
            put(layer->id(), i, std::move(image), pictures[i].bytes);
        } catch (const std::exception& error) {
            logDebug("[image]", failureText("Failed to decode collage slot " + key, error));
        }
    }
}

void CollageSlotImageCache::put(const std::string& layerId, size_t index, ImagePtr image, BytesPtr bytes) {
    // The picture and its bytes are replaced together; storing one without the other would mislead
    // the next staleness check.
    _slots.insert_or_assign(keyFor(layerId, index), SlotEntry{std::move(image), std::move(bytes)});
    notifyListeners();
}

void CollageSlotImageCache::remove(const std::string& layerId) {
    const std::string prefix = layerId + "#";
    auto at = _slots.lower_bound(prefix);
    bool dropped = false;
    while (at != _slots.end() && at->first.starts_with(prefix)) {
        at = _slots.erase(at);
        dropped = true;
    }
    // The listeners hear once for the whole layer, and nothing when it held no pictures; `clear`
    // tells them even when the cache was empty.
    if (dropped) notifyListeners();
}

void CollageSlotImageCache::clear() {
    _slots.clear();
    notifyListeners();
}

}  // namespace vd
