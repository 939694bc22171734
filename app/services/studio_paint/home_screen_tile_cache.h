// Rasters of drawn decoy tiles and of tile shadows, so that a home screen with twenty or more
// decoys costs one image draw per tile instead of every plate, gradient and path each time.
#pragma once

#include "core/constants/home_screen_app.h"
#include "framework/canvas/canvas.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

namespace vd {

// The icon outline of any rectangle (the scene's own outline).
using HomeScreenIconPath = std::function<QPainterPath(const QRectF&)>;

// True when the app's mark shows the time and must be drawn fresh every time.
bool homeScreenTileIsLive(const HomeScreenApp& app);

class HomeScreenTileCache {
  public:
    static constexpr int64_t kBudgetBytes = 25'165'824;  // 24 MiB of tile rasters
    static constexpr double kMargin = 0.18;              // shadow margin of a raster, per side
    static constexpr int kShadowSide = 349;              // ceil of a 256 tile with its margins

    // The one cache of the process, made on first use; only the UI thread paints with it.
    // Painters on other threads bring a cache of their own.
    static HomeScreenTileCache& instance();

    // A cache of its own (tests, painters off the UI thread); `budgetBytes` bounds the tile rasters.
    explicit HomeScreenTileCache(int64_t budgetBytes = kBudgetBytes) : _budget(budgetBytes) {}
    HomeScreenTileCache(const HomeScreenTileCache&) = delete;
    HomeScreenTileCache& operator=(const HomeScreenTileCache&) = delete;

    // One decoy tile (shadow included) into `rect`; a live mark is drawn fresh and never cached.
    void paint(Canvas& canvas, const QRectF& rect, const HomeScreenApp& app, const PlateFinish& finish, size_t shapeKey,
               const HomeScreenIconPath& iconPath);
    // The soft shadow under a tile in `rect`, from one raster per shape key.
    void paintShadow(Canvas& canvas, const QRectF& rect, size_t shapeKey, const HomeScreenIconPath& iconPath);

    // The smallest of 64, 128 and 256 at least twice the tile width, else 512.
    static int bucketFor(double width);
    // The raster side of a bucket: the bucket with its margins, rounded up (88, 175, 349, 697).
    static int rasterSide(int bucket);

    // What is held, for callers that watch the budget.
    int64_t byteCount() const { return _bytes; }
    size_t rasterCount() const { return _tiles.size(); }
    size_t shadowCount() const { return _shadows.size(); }
    // The key of the most recently used raster, or "" when none is held.
    std::string mostRecentKey() const { return _order.empty() ? std::string() : _order.back(); }
    bool holds(const std::string& key) const { return _tiles.count(key) > 0; }
    // Forgets every raster and shadow (tests and memory pressure).
    void clear();

    // The tile key: app contents, finish, shape, bucket and the day of a daily mark.
    static std::string keyFor(const HomeScreenApp& app, const PlateFinish& finish, size_t shapeKey, int bucket);

  private:
    struct Entry {
        QImage image;
        std::list<std::string>::iterator position;
    };

    QImage rasterise(const HomeScreenApp& app, const PlateFinish& finish, size_t shapeKey,
                     const HomeScreenIconPath& iconPath, int bucket);
    const QImage& shadowFor(size_t shapeKey, const HomeScreenIconPath& iconPath);

    std::unordered_map<std::string, Entry> _tiles;
    std::list<std::string> _order;  // least recently used first
    int64_t _budget;
    int64_t _bytes = 0;
    std::unordered_map<size_t, QImage> _shadows;  // never evicted and not counted
};

}  // namespace vd
