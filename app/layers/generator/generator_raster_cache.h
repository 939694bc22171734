// The baked rasters of generator layers, one shown and one previous per layer, and the scheduling
// of their bakes: a paint gets at once whatever raster the layer holds while the newest request
// bakes in the background; at most two bakes run at once, only a layer's latest request is baked,
// and going back to the previous raster needs no bake. A bake the layer no longer wants (another key
// asked for, the layer removed) is cancelled and its slot freed at once. A bake that failed is tried
// again only when the layer asks for another key. Notifies when a layer's shown raster changes. UI
// thread only.
#pragma once

#include "framework/async/task.h"
#include "framework/lifetime/alive_token.h"
#include "framework/notify/change_notifier.h"
#include "layers/generator/generator_raster_size.h"
#include "layers/generator/generator_recipe.h"

#include <QImage>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vd {

class OneShotGate;

class GeneratorRasterCache : public ChangeNotifier {
  public:
    using ImagePtr = std::shared_ptr<const QImage>;
    using Bake = std::function<Task<QImage>(GeneratorRecipe recipe, RasterSize size)>;
    // Whether text can be drawn in the family now.
    using FontProbe = std::function<bool(const std::string& family)>;

    static constexpr int kMaxBakes = 2;

    static GeneratorRasterCache& instance();

    // Bakes through GeneratorBakers unless given another bake (tests).
    explicit GeneratorRasterCache(Bake bake = {});
    ~GeneratorRasterCache();

    // Until a probe is installed no chart font counts as usable.
    static void setFontProbe(FontProbe probe);

    // The recipe's signature, the font term of a chart, then "|<width>x<height>".
    static std::string keyFor(const GeneratorRecipe& recipe, RasterSize size);
    // "|font=1" or "|font=0" for a chart (1 for the default font), empty for other recipes.
    static std::string fontTerm(const GeneratorRecipe& recipe);

    // The layer's shown raster, possibly of an older key, or null; never waits. Records the
    // request and starts the layer's bake when one is needed.
    ImagePtr imageFor(const std::string& layerId, const GeneratorRecipe& recipe, RasterSize size);
    // Bakes exactly this request within the bake slots and completes once it is shown; a bake's
    // error is thrown to the caller and leaves the cache as it was.
    Task<void> bakeNow(std::string layerId, GeneratorRecipe recipe, RasterSize size);

    std::optional<std::string> displayedKeyFor(const std::string& layerId) const;
    // Any shown raster or recorded request.
    bool hasAnyRaster() const { return !_shown.empty() || !_requests.empty(); }

    // Does not notify; a running bake of the layer is cancelled, a bakeNow's included, whose raster
    // is then not kept.
    void remove(const std::string& layerId);
    void clear();

  private:
    struct Entry {
        std::string key;
        ImagePtr image;
    };
    struct Request {
        std::string key;
        GeneratorRecipe recipe;
        RasterSize size;
    };
    // A bake of the layer loop in flight: its flag, and whether it still holds its slot.
    struct RunningBake {
        std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
        bool holdsSlot = true;
    };

    bool recallPrevious(const std::string& layerId, const std::string& key);
    void install(const std::string& layerId, std::string key, QImage image);
    Task<void> acquireSlot();
    void releaseSlot();
    Task<void> bakeLoop(std::string layerId);
    Task<QImage> startBake(const std::string& layerId, const Request& wanted);
    void cancelBake(const std::string& layerId);

    Bake _bake;
    std::map<std::string, Entry> _shown;
    std::map<std::string, Entry> _previous;
    std::map<std::string, Request> _requests;
    std::map<std::string, std::string> _failedKeys;
    std::set<std::string> _running;
    std::map<std::string, RunningBake> _bakes;
    // The cancel flags of the bakeNow calls in flight, by layer.
    std::multimap<std::string, std::shared_ptr<std::atomic<bool>>> _bakesNow;
    int _activeBakes = 0;
    std::deque<std::shared_ptr<OneShotGate>> _slotWaiters;
    AliveFlag _alive;
};

}  // namespace vd
