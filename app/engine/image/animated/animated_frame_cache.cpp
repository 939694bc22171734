/*
 * Serves animated frames to painting without making it wait for a decode. frameAt notes the wanted
 * index in the layer's entry, starts pump if none is running and returns whatever frame is there.
 * The pump steps the stream on a worker, stores the result back on the UI thread and repeats until
 * the current index meets the wanted one. Map and pump share ownership of an entry, and its closed
 * flag tells a waiting pump that the entry has left the map.
 */
#include "engine/image/animated/animated_frame_cache.h"

#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"
#include "layers/image/animated_image_layer.h"
#include "engine/image/animated/animated_frame_stream.h"
#include "engine/image/decode/same_bytes.h"

#include <optional>

namespace vd {

struct AnimatedFrameCache::Entry {
    QByteArray bytes;
    // Touched only by the step running on a worker while `pumping`.
    std::shared_ptr<AnimatedFrameStream> stream;
    int currentIndex = -1;
    ImagePtr current;
    // Overwritten, not queued: if 4 and then 5 are asked for while 3 is decoding, the pump goes on
    // to 5 and 4 is never shown.
    std::optional<int> wantedIndex;
    bool pumping = false;
    bool closed = false;
    // A picture whose frames do not decode is drawn by its poster from then on.
    bool failed = false;
};

namespace {

Executor onWorker() {
    return workerPoolExecutor();
}

}  // namespace

AnimatedFrameCache& AnimatedFrameCache::instance() {
    static AnimatedFrameCache cache;
    return cache;
}

ImagePtr AnimatedFrameCache::frameFor(const AnimatedImageLayer& layer, double t) {
    return frameAt(layer, layer.frameAt(t));
}

ImagePtr AnimatedFrameCache::frameAt(const AnimatedImageLayer& layer, int index) {
    auto found = _entries.find(layer.id());
    // The same layer id may come back with another picture. The old entry is closed, so a step
    // still running for it cannot deliver a stale frame, and the new bytes start with an empty
    // entry.
    if (found != _entries.end() && !sameBytes(found->second->bytes, layer.animatedBytes())) {
        found->second->closed = true;
        _entries.erase(found);
        found = _entries.end();
    }
    if (found == _entries.end()) {
        auto entry = std::make_shared<Entry>();
        entry->bytes = layer.animatedBytes();
        found = _entries.emplace(layer.id(), std::move(entry)).first;
    }
    const std::shared_ptr<Entry> entry = found->second;
    // Tested before the failed flag, so the last good frame is still returned for its own index
    // after a later decode failed.
    if (entry->current && entry->currentIndex == index) return entry->current;
    if (entry->failed) return nullptr;
    entry->wantedIndex = index;
    if (!entry->pumping) static_cast<void>(pump(layer.id(), entry));
    return entry->current;
}

Task<void> AnimatedFrameCache::pump(std::string layerId, std::shared_ptr<Entry> entry) {
    // While this is set, frameAt just updates the wanted index and starts no second pump, which
    // keeps the stream to one worker at a time.
    entry->pumping = true;
    try {
        while (!entry->closed && entry->wantedIndex && *entry->wantedIndex != entry->currentIndex) {
            const int wanted = *entry->wantedIndex;
            OffThreadAwaiter<std::pair<ImagePtr, int>> stepping(onWorker(), [entry, wanted] {
                if (!entry->stream) entry->stream = std::make_shared<AnimatedFrameStream>(entry->bytes);
                ImagePtr frame = entry->stream->seek(wanted);
                return std::make_pair(std::move(frame), entry->stream->currentIndex());
            });
            auto [frame, index] = co_await stepping;
            // The entry may have been removed, replaced or cleared during the wait; its frame is
            // then dropped and nobody is notified.
            if (entry->closed) break;
            entry->current = std::move(frame);
            // The stream reports the index it reached, not the one asked for. With 10 frames a
            // request for 12 gives 2; the wanted index must then drop to 2 as well, or the loop
            // would keep comparing 12 with 2 and not end.
            entry->currentIndex = index;
            // A request for an index past the frame count lands on its remainder.
            if (entry->wantedIndex == wanted) entry->wantedIndex = index;
            notifyListeners();
        }
    } catch (const std::exception& error) {
        entry->failed = true;
        logDebug("[image]", "AnimatedFrameCache: decode failed for " + layerId + " (" + error.what() + ")");
    }
    entry->pumping = false;
}

void AnimatedFrameCache::remove(const std::string& layerId) {
    if (const auto found = _entries.find(layerId); found != _entries.end()) {
        found->second->closed = true;
        _entries.erase(found);
    }
}

void AnimatedFrameCache::clear() {
    // Entries are closed before the map lets go of them, because a waiting pump holds its own
    // reference and would otherwise carry on.
    for (auto& [layerId, entry] : _entries) entry->closed = true;
    _entries.clear();
}

}  // namespace vd
