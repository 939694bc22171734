/*
 * Keeps one decoded picture per layer, matched to its source by buffer identity rather than
 * content. A request is answered from the held entries, refused if its buffer is known to have
 * failed, or joined to a decode in flight; otherwise it starts one. When a decode lands, its
 * generation and epoch decide whether the picture is stored and announced or its waiters get null.
 */
#include "engine/mockups/displacement_map_cache.h"

#include "framework/logging/log.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <algorithm>

namespace vd {

// A map needs no more pixels than the largest layer raster it is drawn over.
constexpr std::int64_t kMaxMapPixels = std::int64_t{4096} * 4096;

// Shared by the in-flight table and the running decode, so the promise outlives a `clear` and its
// waiters still get an answer.
struct DisplacementMapCache::Flight {
    QPromise<ImagePtr> promise;
};

DisplacementMapCache& DisplacementMapCache::instance() {
    static DisplacementMapCache cache;
    return cache;
}

DisplacementMapCache::DisplacementMapCache(Decoder decoder) : _decoder(std::move(decoder)) {
    if (!_decoder)
        _decoder = [](QByteArray bytes) { return decodeImageSrgb(std::move(bytes), DecodeOptions{.maxPixels = kMaxMapPixels}); };
}

DisplacementMapCache::~DisplacementMapCache() = default;

ImagePtr DisplacementMapCache::peek(const std::string& layerId, const DisplacementSpec& spec) const {
    const auto it = _entries.find(layerId);
    // Equal bytes in another buffer miss here.
    return it != _entries.end() && it->second.first == spec.bytes() ? it->second.second : nullptr;
}

bool DisplacementMapCache::failed(const Bytes& bytes) const {
    // Compared by owner, so a freed buffer whose address is reused never matches.
    return std::any_of(_failed.begin(), _failed.end(), [&](const std::weak_ptr<const QByteArray>& known) {
        return !known.owner_before(bytes) && !bytes.owner_before(known);
    });
}

Task<ImagePtr> DisplacementMapCache::ensure(std::string layerId, DisplacementSpec spec) {
    if (ImagePtr held = peek(layerId, spec)) co_return held;
    const Bytes bytes = spec.bytes();
    if (failed(bytes)) co_return nullptr;
    const auto key = std::make_pair(layerId, bytes);
    std::shared_ptr<Flight> flight;
    if (const auto it = _inFlight.find(key); it != _inFlight.end()) {
        flight = it->second;
    } else {
        flight = std::make_shared<Flight>();
        flight->promise.start();
        // Registered before the decode starts, because a decode that finishes at once looks for
        // this entry to erase it.
        _inFlight[key] = flight;
        // If buffer A starts as generation 1 and buffer B then as 2, A lands with 1 against 2 and
        // is dropped.
        static_cast<void>(decode(layerId, bytes, flight, ++_generations[layerId], _epoch));
    }
    QFuture<ImagePtr> result = flight->promise.future();
    ImagePtr image = co_await result;
    co_return image;
}

Task<void> DisplacementMapCache::decode(std::string layerId, Bytes bytes, std::shared_ptr<Flight> flight,
                                        uint64_t generation, uint64_t epoch) {
    ImagePtr image;
    try {
        Task<ImagePtr> decoding = _decoder(*bytes);
        image = co_await std::move(decoding);
    } catch (const std::exception& error) {
        _failed.push_back(bytes);
        logDebug("[mockups]", "DisplacementMapCache: map for " + layerId + " did not decode - " + error.what());
    }
    // After `clear`, the same key may belong to a newer flight, which must stay.
    if (const auto it = _inFlight.find({layerId, bytes}); it != _inFlight.end() && it->second == flight) _inFlight.erase(it);
    const auto current = _generations.find(layerId);
    // `clear` restarts generations at 1, so an older decode could match by number; the epoch tells
    // them apart.
    const bool kept = image && epoch == _epoch && current != _generations.end() && current->second == generation;
    if (kept) {
        _entries[layerId] = {bytes, image};
        notifyListeners();
    }
    flight->promise.addResult(kept ? image : nullptr);
    flight->promise.finish();
}

void DisplacementMapCache::remove(const std::string& layerId) {
    // Raised, not erased, so a running decode no longer matches.
    ++_generations[layerId];
    _entries.erase(layerId);
}

void DisplacementMapCache::clear() {
    _entries.clear();
    _failed.clear();
    _generations.clear();
    _inFlight.clear();
    ++_epoch;
}

}  // namespace vd
