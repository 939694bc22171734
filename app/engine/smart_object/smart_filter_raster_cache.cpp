/*
 * Keeps the last filtered picture per layer and bakes a new one when the content raster or filter
 * list changes. rasterFor goes through resolve, which starts a bake if needed and meanwhile
 * returns the older picture; runBake stores the result and notifies. _bakes holds the one current
 * bake per layer, and a bake publishes only while it is still recorded there. _entriesMutex guards
 * _entries alone, so the methods that touch _bakes or _scopes belong on one thread.
 */
#include "engine/smart_object/smart_filter_raster_cache.h"

#include "engine/adjustment/graded_image.h"
#include "engine/image/live_edits/live_image_replace_cache.h"
#include "engine/smart_object/smart_object_raster_cache.h"
#include "framework/async/one_shot_gate.h"
#include "framework/logging/log.h"

#include <algorithm>

namespace vd {

// One run with the inputs it was started for. Its address is its identity: runBake compares
// pointers to learn whether it has been replaced.
struct SmartFilterRasterCache::Bake {
    std::shared_ptr<const QImage> content;
    std::vector<SmartFilterEntry> entries;
    FilterCancelToken cancel;
    // Opened after success, cancellation or a caught exception, so those waiting in ensureCurrent
    // are released.
    OneShotGate done;
};

bool hasEnabledSmartFilter(const std::vector<SmartFilterEntry>& entries) {
    return std::ranges::any_of(entries, [](const SmartFilterEntry& entry) { return entry.enabled; });
}

SmartFilterRasterCache& SmartFilterRasterCache::instance() {
    static SmartFilterRasterCache cache(SmartObjectRasterCache::instance());
    return cache;
}

// An empty runner selects runSmartFilters; passing another replaces the filtering step.
SmartFilterRasterCache::SmartFilterRasterCache(SmartObjectRasterCache& content, Runner runner)
    : _content(content), _runner(runner ? std::move(runner) : Runner(&runSmartFilters)) {}

// Prefers the live replacement image, then the filtered picture, then the bare content. With
// request false it skips the live image and starts no bake.
std::optional<SmartRaster> SmartFilterRasterCache::rasterFor(const SmartObjectLayer& layer, bool request) {
    if (request)
        if (ImagePtr live = LiveImageReplaceCache::instance().renderImage(layer.id())) return SmartRaster{live};
    const std::shared_ptr<const QImage> content = _content.contentRasterFor(layer, request);
    if (!content) return std::nullopt;
    if (!hasEnabledSmartFilter(layer.fields().smartFilters)) return SmartRaster{content};
    if (std::optional<SmartRaster> filtered = resolve(layer, content, request)) return filtered;
    return SmartRaster{content};
}

// Content is compared by pointer and the filters by value, so a new raster with equal pixels still
// counts as changed.
bool SmartFilterRasterCache::isCurrent(const std::string& layerId, const std::shared_ptr<const QImage>& content,
                                       const std::vector<SmartFilterEntry>& entries) const {
    MutexLock lock(_entriesMutex);
    const auto found = _entries.find(layerId);
    return found != _entries.end() && found->second.content == content && found->second.entries == entries;
}

std::optional<SmartRaster> SmartFilterRasterCache::resolve(const SmartObjectLayer& layer,
                                                           const std::shared_ptr<const QImage>& content, bool request) {
    const std::vector<SmartFilterEntry>& entries = layer.fields().smartFilters;
    if (!hasEnabledSmartFilter(entries)) return std::nullopt;
    if (!isCurrent(layer.id(), content, entries) && request) start(layer, content);
    // Taken only now because isCurrent above locks the same mutex itself.
    MutexLock lock(_entriesMutex);
    const auto found = _entries.find(layer.id());
    if (found == _entries.end()) return std::nullopt;
    // May belong to older content or filters, which avoids a flash of unfiltered content while the
    // new bake runs.
    return found->second.filtered;
}

std::shared_ptr<SmartFilterRasterCache::Bake> SmartFilterRasterCache::start(
    const SmartObjectLayer& layer, const std::shared_ptr<const QImage>& content) {
    const std::string& id = layer.id();
    const std::vector<SmartFilterEntry>& entries = layer.fields().smartFilters;
    // Repeated requests during a bake join it instead of restarting it.
    if (auto running = _bakes.find(id);
        running != _bakes.end() && running->second->content == content && running->second->entries == entries)
        return running->second;
    auto bake = std::make_shared<Bake>();
    bake->content = content;
    bake->entries = entries;
    // Must come before the new bake is recorded, or it would cancel the new one.
    cancelBake(id);
    // Recorded before runBake is called, since runBake discards its result if it does not find
    // itself here.
    _bakes[id] = bake;
    // Remembers that this layer's scope was used, so remove and clear know which curve textures to
    // release.
    _scopes.insert(id);
    static_cast<void>(runBake(id, bake, layer.fields().source.size));
    return bake;
}

// Takes the id and bake by value because the layer may be gone by the time the runner resumes it.
Task<void> SmartFilterRasterCache::runBake(std::string layerId, std::shared_ptr<Bake> bake, QSizeF sourceSize) {
    try {
        // Named before the co_await: GCC 12 releases temporaries built inside one twice, and this
        // one holds a share of the content raster.
        SmartRaster content{bake->content};
        std::string scope = scopeOf(layerId);
        SmartFilterRunResult result =
            co_await _runner(std::move(content), sourceSize, std::move(scope), bake->entries, bake->cancel.context());
        // During the wait the bake may have been cancelled or replaced; a late result must not
        // overwrite a newer one.
        const auto recorded = _bakes.find(layerId);
        if (recorded != _bakes.end() && recorded->second == bake) {
            _bakes.erase(recorded);
            {
                // The lock ends before the notification, as a listener may call back into
                // rasterFor, which locks again.
                MutexLock lock(_entriesMutex);
                _entries[layerId] = Entry{std::move(result.image), bake->content, bake->entries, result.failedIds(),
                                          std::move(result.reductions)};
            }
            invalidateSmartObjectLayer(layerId);
            notifyListeners();
        }
    } catch (const FilterCancelledSignal&) {
        // No cleanup of _bakes is needed: cancelBake and clear both drop the record of a bake they
        // cancel.
        logDebug("[smart-filter]", "SmartFilterRasterCache bake cancelled for " + layerId);
    } catch (const std::exception& error) {
        // The pointer check spares a newer bake under the same id. No entry is written, so the
        // earlier picture stays and a later request tries again.
        if (auto recorded = _bakes.find(layerId); recorded != _bakes.end() && recorded->second == bake)
            _bakes.erase(recorded);
        logDebug("[smart-filter]", "SmartFilterRasterCache bake failed for " + layerId + ": " + error.what());
    }
    bake->done.open();
}

void SmartFilterRasterCache::cancelBake(const std::string& layerId) {
    const auto running = _bakes.find(layerId);
    if (running == _bakes.end()) return;
    running->second->cancel.cancel();
    _bakes.erase(running);
}

// Waits for a bake of the content already at hand, without requesting content. A bake that fails
// or is cancelled also ends the wait, so callers cannot assume a current entry afterwards.
Task<void> SmartFilterRasterCache::ensureCurrent(std::shared_ptr<const SmartObjectLayer> layer) {
    if (!hasEnabledSmartFilter(layer->fields().smartFilters)) co_return;
    const std::shared_ptr<const QImage> content = _content.contentRasterFor(*layer, false);
    if (!content || isCurrent(layer->id(), content, layer->fields().smartFilters)) co_return;
    // This share keeps the gate alive after runBake or cancelBake erases the record.
    const std::shared_ptr<Bake> bake = start(*layer, content);
    co_await bake->done;
}

void SmartFilterRasterCache::remove(const std::string& layerId) {
    {
        MutexLock lock(_entriesMutex);
        _entries.erase(layerId);
    }
    // Without cancelling, a running bake would put the removed entry back when it finished.
    cancelBake(layerId);
    if (_scopes.erase(layerId) > 0) releaseBakeCurveTexture(scopeOf(layerId));
}

void SmartFilterRasterCache::clear() {
    {
        MutexLock lock(_entriesMutex);
        _entries.clear();
    }
    // The exchange empties the map first, so anything run by a cancellation already finds no bakes
    // recorded.
    for (const auto& [id, bake] : std::exchange(_bakes, {})) bake->cancel.cancel();
    for (const std::string& id : std::exchange(_scopes, {})) releaseBakeCurveTexture(scopeOf(id));
}

std::vector<std::string> SmartFilterRasterCache::layerIds() const {
    MutexLock lock(_entriesMutex);
    std::vector<std::string> ids;
    for (const auto& [id, entry] : _entries) ids.push_back(id);
    return ids;
}

std::set<std::string> SmartFilterRasterCache::failedIds(const std::string& layerId) const {
    MutexLock lock(_entriesMutex);
    const auto found = _entries.find(layerId);
    return found == _entries.end() ? std::set<std::string>{} : found->second.failedIds;
}

// Builds its sentences under the lock and returns copies, so the caller holds nothing inside
// _entries.
std::vector<std::string> SmartFilterRasterCache::coarserRuns() const {
    MutexLock lock(_entriesMutex);
    std::vector<std::string> sentences;
    for (const auto& [layerId, entry] : _entries)
        for (const auto& [entryId, reduction] : entry.reductions)
            sentences.push_back("Layer " + layerId + ": " + filterReductionText(reduction));
    return sentences;
}

}  // namespace vd
