// The filtered raster of every smart object layer with enabled smart filters, and the one raster
// each smart object paints. A result is current while it was made from the very content raster
// the content cache holds for the layer and from the layer's present filter stack; until a newer
// one lands the last result (or the plain content) is painted, and listeners hear when it does.
// A bake nobody will use (its layer's stack or content changed, the layer was removed, the cache
// cleared) is cancelled and lets go of its pictures. UI thread; rasterFor without a request may
// be called from any thread.
#pragma once

#include "engine/smart_object/smart_filter_runner.h"
#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "framework/threads/mutex.h"

#include <QSizeF>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vd {

class OneShotGate;
class SmartObjectLayer;
class SmartObjectRasterCache;

class SmartFilterRasterCache : public ChangeNotifier {
  public:
    using Runner =
        std::function<Task<SmartFilterRunResult>(SmartRaster content, QSizeF sourceSize, std::string scope,
                                                 std::vector<SmartFilterEntry> entries, FilterRunContext context)>;

    static SmartFilterRasterCache& instance();
    // runner: runSmartFilters unless given (tests give their own).
    explicit SmartFilterRasterCache(SmartObjectRasterCache& content, Runner runner = {});

    // What the layer paints: a live replacement while an edit runs; else none without a content
    // raster; else the content raster without enabled filters; else the filtered result (possibly
    // stale) or, before the first one lands, the content raster. With request, missing bakes start.
    std::optional<SmartRaster> rasterFor(const SmartObjectLayer& layer, bool request = true);
    // The filtered raster, or none when no entry is enabled or none has landed yet.
    std::optional<SmartRaster> resolve(const SmartObjectLayer& layer, const std::shared_ptr<const QImage>& content,
                                       bool request);
    // Completes when the layer's filtered raster is current for the content raster held now (or
    // its bake failed); starts nothing without a content raster.
    Task<void> ensureCurrent(std::shared_ptr<const SmartObjectLayer> layer);

    void remove(const std::string& layerId);
    void clear();
    std::vector<std::string> layerIds() const;
    // The ids of the entries that failed in the layer's stored result.
    std::set<std::string> failedIds(const std::string& layerId) const;
    // Every stored result's filters that ran coarser than their picture, a sentence each naming
    // the layer, in the layers' order.
    std::vector<std::string> coarserRuns() const;

    static std::string scopeOf(const std::string& layerId) { return "smart-filter:" + layerId; }

  private:
    struct Entry {
        SmartRaster filtered;
        std::shared_ptr<const QImage> content;
        std::vector<SmartFilterEntry> entries;
        std::set<std::string> failedIds;
        std::vector<std::pair<std::string, FilterReduction>> reductions;
    };
    struct Bake;

    bool isCurrent(const std::string& layerId, const std::shared_ptr<const QImage>& content,
                   const std::vector<SmartFilterEntry>& entries) const;
    std::shared_ptr<Bake> start(const SmartObjectLayer& layer, const std::shared_ptr<const QImage>& content);
    Task<void> runBake(std::string layerId, std::shared_ptr<Bake> bake, QSizeF sourceSize);
    void cancelBake(const std::string& layerId);

    SmartObjectRasterCache& _content;
    Runner _runner;
    mutable Mutex _entriesMutex;
    std::map<std::string, Entry> _entries GUARDED_BY(_entriesMutex);
    std::map<std::string, std::shared_ptr<Bake>> _bakes;
    std::set<std::string> _scopes;
};

// True when the stack holds an enabled entry.
bool hasEnabledSmartFilter(const std::vector<SmartFilterEntry>& entries);

}  // namespace vd
