/*
 * Bakes the content of smart objects into rasters and keeps one per layer, sharing both rasters
 * and running bakes between layers with the same source. A request goes from ensureBaked to
 * bakeForLayer, which joins or starts a Bake, waits for its gate and stores the result if the
 * layer still wants that version. _entries is guarded by the mutex so that other threads can read
 * it; _pending and _inFlight are changed without it and belong to the UI thread. _pending names
 * the version a layer waits for and decides whether a finished bake counts.
 */
#include "engine/smart_object/smart_object_raster_cache.h"

#include "framework/async/one_shot_gate.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/picture.h"
#include "framework/logging/log.h"
#include "layers/document/editor_document_state.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/flatten/layer_siblings_painter.h"
#include "engine/flatten/render_settle.h"
#include "engine/filters/engine/cancellable_wait.h"
#include "engine/filters/engine/pixel_job.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace vd {

namespace {

constexpr double kMaxRasterSide = 4096;

// Fits the longer side into the limit and never enlarges: 8192 x 2048 gives 0.5, while 100 x 100
// stays at 1. The negated comparisons send NaN, as well as zero and negative sides, to 1.
double rasterScaleOf(QSizeF source) {
    if (!(source.width() > 0) || !(source.height() > 0)) return 1;
    return std::min({kMaxRasterSide / source.width(), kMaxRasterSide / source.height(), 1.0});
}

std::function<void(const std::string&)>& layerInvalidator() {
    static std::function<void(const std::string&)> invalidator;
    return invalidator;
}

// Records the layers as a picture on the calling thread, then plays it into pixels in a job.
Task<QImage> bakeOnce(SmartObjectSource source, FilterRunContext context) {
    const QSize pixels = smartObjectRasterSize(source.size);
    const double k = rasterScaleOf(source.size);
    EditorDocumentState content;
    content.canvasSize = source.size;
    content.layers = source.content;
    // What the layers draw (pictures, inner smart objects) is made before the one painting pass.
    co_await prewarmExportCaches(content, k);
    context.throwIfCancelled();
    PictureRecorder recorder;
    {
        // The inner scope ends the canvas before endRecording closes the recording it draws into.
        Canvas canvas(recorder, QRectF(0, 0, pixels.width(), pixels.height()));
        canvas.clipRect(QRectF(0, 0, pixels.width(), pixels.height()));
        // The layers paint in source units; the scale maps them onto the smaller raster.
        if (k != 1) canvas.scale(k);
        LayerPaintPass pass;
        pass.canvasSize = source.size;
        pass.rasterScale = k;
        pass.bypassLayerCaches = true;
        paintLayerSiblings(canvas, source.content, pass);
    }
    const Picture picture = recorder.endRecording();
    // The picture is captured by value because the playback may outlive this coroutine after a
    // cancel.
    std::function<QImage()> playing = [picture, pixels] { return picture.toImage(pixels.width(), pixels.height()); };
    // A cancel does not wait for the playback: it ends on its own and its picture is dropped.
    Task<std::optional<QImage>> played = unlessCancelled(runPixelJob(std::move(playing)), context.isCancelled);
    std::optional<QImage> image = co_await played;
    // An empty result means that the wait was cut short, which callers expect to see as a cancel.
    if (!image) throw FilterCancelledSignal();
    co_return std::move(*image);
}

}  // namespace

// One run of the baker, shared by the layers that wait for the same content, size and version.
// done opens on success and on failure alike; a null result marks the failure, and error then says
// why.
struct SmartObjectRasterCache::Bake {
    std::vector<LayerPtr> content;
    QSizeF size;
    int64_t version = 0;
    std::set<std::string> waiting;  // the layers whose pending version this bake makes
    FilterCancelToken cancel;
    OneShotGate done;
    Raster result;
    std::string error;
};

void setSmartObjectLayerInvalidator(std::function<void(const std::string& layerId)> invalidator) {
    layerInvalidator() = std::move(invalidator);
}

// Does nothing until an invalidator is installed, or after it was taken away.
void invalidateSmartObjectLayer(const std::string& layerId) {
    if (layerInvalidator()) layerInvalidator()(layerId);
}

// Each side ends between 1 and 4096 pixels. A 10000 x 1 source has scale 0.4096, so its height
// rounds to 0 and is lifted to 1. An infinite side makes the scale 0 and the product NaN, which
// also gives 1.
QSize smartObjectRasterSize(QSizeF source) {
    const double k = rasterScaleOf(source);
    const auto side = [k](double length) {
        const double scaled = std::round(length * k);
        return std::isfinite(scaled) ? int(std::clamp(scaled, 1.0, kMaxRasterSide)) : 1;
    };
    return {side(source.width()), side(source.height())};
}

// The render is passed as a callable, and each call starts a new bakeOnce from copies of the
// source and context.
Task<QImage> bakeSmartObject(SmartObjectSource source, FilterRunContext context) {
    SettledRender once = [source, context]() { return bakeOnce(source, context); };
    QImage image = co_await renderSettled(std::move(once));
    co_return image;
}

SmartObjectRasterCache& SmartObjectRasterCache::instance() {
    static SmartObjectRasterCache cache;
    return cache;
}

SmartObjectRasterCache::SmartObjectRasterCache(Baker baker)
    : _baker(baker ? std::move(baker) : Baker(&bakeSmartObject)) {}

// The version is not compared here, so callers have to check it themselves.
bool SmartObjectRasterCache::sameSource(const Entry& entry, const SmartObjectSource& source) {
    return entry.size == source.size && entry.content == source.content;
}

// With request, an empty source gives no raster even if an older one is stored. Otherwise the
// stored raster is returned as it is, perhaps of an earlier version while the new one bakes.
SmartObjectRasterCache::Raster SmartObjectRasterCache::contentRasterFor(const SmartObjectLayer& layer, bool request) {
    if (request) {
        if (layer.fields().source.isEmpty()) return nullptr;
        ensureBaked(layer);
    }
    return get(layer.id());
}

// Returns at once when this version is stored or already pending. Failing that, a raster another
// layer holds for the same source is adopted: a duplicated layer at version 7 needs no second
// bake. Otherwise a bake is joined or started. The lock ends before bakeForLayer, whose path leads
// to store, which takes the same mutex.
void SmartObjectRasterCache::ensureBaked(const SmartObjectLayer& layer) {
    const SmartObjectSource& source = layer.fields().source;
    if (source.isEmpty()) return;
    const std::string& id = layer.id();
    const int64_t version = source.contentVersion;
    Raster shared;
    {
        MutexLock lock(_entriesMutex);
        if (auto own = _entries.find(id); own != _entries.end() && own->second.version == version) return;
        if (auto pending = _pending.find(id); pending != _pending.end() && pending->second == version) return;
        for (const auto& [otherId, entry] : _entries)
            if (entry.version == version && sameSource(entry, source)) shared = entry.raster;
        if (shared) {
            _entries[id] = Entry{shared, version, source.content, source.size};
            return;
        }
    }
    // Leaves the bake of an older version before joining the new one; done later, this would take
    // the layer off the new bake as well. _pending is set first too, since the end of bakeForLayer
    // compares against it.
    stopWaiting(id);
    _pending[id] = version;
    static_cast<void>(bakeForLayer(id, source));
}

// Gives whatever is stored after the wait, so a failed bake yields the previous raster, or null if
// there was none. The shared pointer keeps the layer, and with it the source reference, alive
// across the wait.
Task<SmartObjectRasterCache::Raster> SmartObjectRasterCache::bakeAndWait(
    std::shared_ptr<const SmartObjectLayer> layer) {
    ensureBaked(*layer);
    const SmartObjectSource& source = layer->fields().source;
    if (auto pending = _pending.find(layer->id());
        pending != _pending.end() && pending->second == source.contentVersion) {
        const std::shared_ptr<Bake> bake = bakeOf(source);
        if (bake) co_await bake->done;
    }
    co_return get(layer->id());
}

std::shared_ptr<SmartObjectRasterCache::Bake> SmartObjectRasterCache::bakeOf(const SmartObjectSource& source) {
    for (const std::shared_ptr<Bake>& bake : _inFlight)
        if (bake->version == source.contentVersion && bake->size == source.size && bake->content == source.content)
            return bake;
    return nullptr;
}

// No exception leaves this coroutine: each outcome ends in done.open(), without which the waiting
// layers would hang.
Task<void> SmartObjectRasterCache::runBake(Baker baker, std::shared_ptr<Bake> bake, SmartObjectSource source) {
    try {
        QImage image = co_await baker(std::move(source), bake->cancel.context());
        bake->result = std::make_shared<const QImage>(std::move(image));
    } catch (const FilterCancelledSignal&) {
        bake->error = "cancelled";
    } catch (const std::exception& error) {
        bake->error = error.what();
    } catch (...) {
        bake->error = "unknown error";
    }
    bake->done.open();
}

Task<void> SmartObjectRasterCache::bakeForLayer(std::string layerId, SmartObjectSource source) {
    std::shared_ptr<Bake> bake = bakeOf(source);
    if (!bake) {
        bake = std::make_shared<Bake>();
        bake->content = source.content;
        bake->size = source.size;
        bake->version = source.contentVersion;
        _inFlight.push_back(bake);
        static_cast<void>(runBake(_baker, bake, source));
    }
    bake->waiting.insert(layerId);
    // The layer's own continuation comes first among the gate's waiters, so the raster is stored
    // before anyone waiting through bakeAndWait looks.
    co_await bake->done;
    // With several layers on one bake, the first to resume takes it off the list and the later
    // erases find nothing.
    bake->waiting.erase(layerId);
    std::erase(_inFlight, bake);
    const auto pending = _pending.find(layerId);
    // The layer may have moved on during the wait. If version 3 finishes while _pending says 4, or
    // the layer was removed, the result is dropped for this layer.
    if (pending == _pending.end() || pending->second != source.contentVersion) co_return;
    // Cleared before the failure check, so a failed version counts as neither stored nor pending
    // and the next request tries again.
    _pending.erase(pending);
    if (!bake->result) {
        logDebug("[smart-object]", "SmartObjectRasterCache bake failed for " + layerId + ": " + bake->error);
        co_return;
    }
    // Stored before the invalidation and the notification, so that a listener that repaints at
    // once finds the new raster.
    store(layerId, Entry{bake->result, source.contentVersion, source.content, source.size});
    invalidateSmartObjectLayer(layerId);
    notifyListeners();
}

void SmartObjectRasterCache::store(const std::string& layerId, Entry entry) {
    MutexLock lock(_entriesMutex);
    _entries[layerId] = std::move(entry);
}

// The shared pointer is copied under the lock, so the raster stays valid for the caller even if
// the entry is replaced or removed right after.
SmartObjectRasterCache::Raster SmartObjectRasterCache::get(const std::string& layerId) const {
    MutexLock lock(_entriesMutex);
    const auto found = _entries.find(layerId);
    return found == _entries.end() ? nullptr : found->second.raster;
}

// Sets a raster from outside and returns the one it replaced, or null. Erasing the pending version
// makes a bake still under way fail its check in bakeForLayer, so it cannot overwrite this raster.
SmartObjectRasterCache::Raster SmartObjectRasterCache::put(const std::string& layerId, Raster raster,
                                                           const SmartObjectSource& source) {
    Raster replaced = get(layerId);
    store(layerId, Entry{std::move(raster), source.contentVersion, source.content, source.size});
    stopWaiting(layerId);
    _pending.erase(layerId);
    invalidateSmartObjectLayer(layerId);
    notifyListeners();
    return replaced;
}

void SmartObjectRasterCache::remove(const std::string& layerId) {
    {
        MutexLock lock(_entriesMutex);
        _entries.erase(layerId);
    }
    stopWaiting(layerId);
    _pending.erase(layerId);
}

// A bake is cancelled when its last waiting layer leaves: with a and b waiting, it goes on after a
// leaves and stops after b does. Testing the erase count spares bakes the layer was not part of.
void SmartObjectRasterCache::stopWaiting(const std::string& layerId) {
    for (const std::shared_ptr<Bake>& bake : _inFlight)
        if (bake->waiting.erase(layerId) > 0 && bake->waiting.empty()) bake->cancel.cancel();
}

// The bakes stay in _inFlight and are taken off by their own continuations once done opens. Those
// find no pending version and store nothing.
void SmartObjectRasterCache::clear() {
    {
        MutexLock lock(_entriesMutex);
        _entries.clear();
    }
    for (const std::shared_ptr<Bake>& bake : _inFlight) {
        bake->waiting.clear();
        bake->cancel.cancel();
    }
    _pending.clear();
}

// A snapshot made under the lock; an id may already be gone when the caller uses it.
std::vector<std::string> SmartObjectRasterCache::layerIds() const {
    MutexLock lock(_entriesMutex);
    std::vector<std::string> ids;
    for (const auto& [id, entry] : _entries) ids.push_back(id);
    return ids;
}

}  // namespace vd
