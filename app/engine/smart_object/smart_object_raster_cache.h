// The baked content of every smart object layer, keyed by layer id: one raster of its source at
// one pixel per source unit, its longer side at most 4096 pixels. Layers that embed the same
// source share one bake; a result superseded by a newer version, a remove or a clear is dropped,
// and a bake no layer waits for any more is cancelled. Painting reads it without waiting and asks
// for what is missing; it notifies when a raster lands. The picture is played back off the UI
// thread. Written on the UI thread; get may be called from any thread.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "framework/threads/mutex.h"
#include "layers/smart_object/smart_object_layer.h"
#include "engine/filters/model/filter_run_context.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vd {

class OneShotGate;

class SmartObjectRasterCache : public ChangeNotifier {
  public:
    using Raster = std::shared_ptr<const QImage>;
    // Renders a source to a new picture, stopping (FilterCancelledSignal) once the context is
    // cancelled; bakeSmartObject unless given (tests give their own).
    using Baker = std::function<Task<QImage>(SmartObjectSource source, FilterRunContext context)>;

    static SmartObjectRasterCache& instance();
    explicit SmartObjectRasterCache(Baker baker = {});

    // The layer's raster, current or not. With request, a layer with content first has its current
    // version made sure of (a raster shared from another layer is stored at once); a layer
    // without content gives none.
    Raster contentRasterFor(const SmartObjectLayer& layer, bool request);
    // Makes sure a raster of the layer's current content version exists or is being made.
    void ensureBaked(const SmartObjectLayer& layer);
    // ensureBaked, then waits for the bake it needs; the raster stored for the layer afterwards.
    Task<Raster> bakeAndWait(std::shared_ptr<const SmartObjectLayer> layer);

    Raster get(const std::string& layerId) const;
    // Stores the raster for the layer, forgetting a pending bake; notifies; the raster replaced.
    Raster put(const std::string& layerId, Raster raster, const SmartObjectSource& source);
    void remove(const std::string& layerId);
    // Drops every raster; bakes under way store nothing.
    void clear();
    std::vector<std::string> layerIds() const;

  private:
    struct Entry {
        Raster raster;
        int64_t version = 0;
        std::vector<LayerPtr> content;
        QSizeF size;
    };
    struct Bake;

    static bool sameSource(const Entry& entry, const SmartObjectSource& source);
    void store(const std::string& layerId, Entry entry);
    std::shared_ptr<Bake> bakeOf(const SmartObjectSource& source);
    Task<void> bakeForLayer(std::string layerId, SmartObjectSource source);
    static Task<void> runBake(Baker baker, std::shared_ptr<Bake> bake, SmartObjectSource source);
    // The layer no longer waits for the bake it asked for; a bake nobody waits for is cancelled.
    void stopWaiting(const std::string& layerId);

    Baker _baker;
    mutable Mutex _entriesMutex;
    std::map<std::string, Entry> _entries GUARDED_BY(_entriesMutex);
    std::map<std::string, int64_t> _pending;
    std::vector<std::shared_ptr<Bake>> _inFlight;
};

// Called with a layer id whenever a content or filtered raster of the layer lands, so that
// renderings made from the old one (the layer effects' images) go; nothing until installed.
void setSmartObjectLayerInvalidator(std::function<void(const std::string& layerId)> invalidator);
void invalidateSmartObjectLayer(const std::string& layerId);

// The pixel size of a source's raster: one pixel per unit, the longer side at most 4096, never
// enlarged, each side at least 1.
QSize smartObjectRasterSize(QSizeF source);

// Renders the source's layers through the compositor, after warming what they draw, at
// smartObjectRasterSize with layer caches bypassed and no backdrop, through the settle loop; the
// recorded picture plays back off the calling thread. The context is tested before each playback
// and watched while it runs: a cancelled bake ends at once, leaving the playback to end alone.
Task<QImage> bakeSmartObject(SmartObjectSource source, FilterRunContext context = FilterRunContext::never());

}  // namespace vd
