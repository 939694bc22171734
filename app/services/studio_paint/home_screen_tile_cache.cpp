/*
 * Draws app tiles with their shadows through two raster stores. paint sends a live mark straight
 * to the canvas over a stored shadow; any other tile is looked up by key, rasterised on a miss and
 * then drawn scaled into place. Tile rasters are kept in order of use and evicted from the front
 * when their bytes pass the budget, so the map, the order list and the byte count must change
 * together. Shadows are stored per shape key, outside that budget.
 */
#include "services/studio_paint/home_screen_tile_cache.h"

#include "core/constants/home_screen_now.h"
#include "core/painting/home_screen_tile_painter.h"
#include "framework/canvas/mask_filter.h"

#include <cmath>

namespace vd {
namespace {

// The shadow raster holds a 256 tile with 0.18 of margin per side, blurred by 0.05 of its side.
constexpr double kShadowTile = 256;
constexpr double kShadowInset = kShadowTile * HomeScreenTileCache::kMargin;  // 46.08
constexpr double kShadowExtent = kShadowTile + 2 * kShadowInset;             // 348.16
// 0.05 of the 256 tile. The 46.08 inset is 3.6 times this, so the blur has all but faded out
// before the raster's edge.
constexpr double kShadowSigma = 12.8;
constexpr uint32_t kShadowColor = 0x38000000u;
constexpr double kShadowDrop = 0.03;

// Written as a negated test so that a rectangle with a NaN edge counts as empty too.
bool isEmptyRect(const QRectF& rect) {
    return !(rect.left() < rect.right() && rect.top() < rect.bottom());
}

// Both axes grow by a fraction of the width. With 0.18, a 100 x 100 tile becomes 136 x 136, the
// same proportions as a raster with its margins.
QRectF grown(const QRectF& rect, double fraction) {
    const double dx = rect.width() * fraction;
    return rect.adjusted(-dx, -dx, dx, dx);
}

QImage blankRaster(int side) {
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

bool homeScreenTileIsLive(const HomeScreenApp& app) {
    return app.art.liveness == MarkLiveness::live;
}

HomeScreenTileCache& HomeScreenTileCache::instance() {
    static HomeScreenTileCache cache;
    return cache;
}

// A width of 40 needs 80 and gets 128; 128 gets exactly 256; 129 needs 258 and gets 512, which is
// also the ceiling for larger tiles.
int HomeScreenTileCache::bucketFor(double width) {
    for (int bucket : {64, 128, 256})
        if (bucket >= 2 * width) return bucket;
    return 512;
}

int HomeScreenTileCache::rasterSide(int bucket) {
    return static_cast<int>(std::ceil(bucket * (1 + 2 * kMargin)));
}

std::string HomeScreenTileCache::keyFor(const HomeScreenApp& app, const PlateFinish& finish, size_t shapeKey,
                                        int bucket) {
    // Contents, not addresses: an address can come back for another app once a set is freed,
    // and equal contents draw the same raster anyway.
    std::string key = std::to_string(app.hash());
    key.append("|").append(std::to_string(finish.hash()));
    key.append("|").append(std::to_string(shapeKey));
    key.append("|").append(std::to_string(bucket));
    key.append("|");
    // Only a daily mark carries the date, so its raster is redrawn when the day changes while the
    // other keys stay stable.
    if (app.art.liveness == MarkLiveness::daily) {
        const HomeScreenNow& now = homeScreenNow();
        key.append(now.weekday).append("-").append(now.day);
    }
    return key;
}

void HomeScreenTileCache::paint(Canvas& canvas, const QRectF& rect, const HomeScreenApp& app, const PlateFinish& finish,
                                size_t shapeKey, const HomeScreenIconPath& iconPath) {
    if (isEmptyRect(rect)) return;
    // Only the shadow of a live tile comes from a raster; the plate and mark are painted on each
    // call.
    if (homeScreenTileIsLive(app)) {
        paintShadow(canvas, rect, shapeKey, iconPath);
        paintHomeScreenApp(canvas, rect, iconPath(rect), app, finish);
        return;
    }
    const int bucket = bucketFor(rect.width());
    const std::string key = keyFor(app, finish, shapeKey, bucket);
    auto found = _tiles.find(key);
    if (found != _tiles.end()) {
        // Splicing moves the list node without invalidating iterators, so the position stored in
        // the entry stays right.
        _order.splice(_order.end(), _order, found->second.position);
    } else {
        QImage image = rasterise(app, finish, shapeKey, iconPath, bucket);
        _bytes += static_cast<int64_t>(image.width()) * image.height() * 4;
        _order.push_back(key);
        found = _tiles.emplace(key, Entry{std::move(image), std::prev(_order.end())}).first;
    }
    // Copy the handle: eviction below may release the entry.
    const QImage raster = found->second.image;
    // The tile just used is at the back and goes last. Stopping at one entry keeps it even when it
    // alone exceeds the budget. A 512 raster is 697 x 697 x 4 = 1,943,236 bytes, so twelve fit in
    // the default budget and a thirteenth evicts.
    while (_bytes > _budget && _tiles.size() > 1) {
        const auto oldest = _tiles.find(_order.front());
        _bytes -= static_cast<int64_t>(oldest->second.image.width()) * oldest->second.image.height() * 4;
        // The entry is found through the key at the front of the list, so that key is popped only
        // after the erase.
        _tiles.erase(oldest);
        _order.pop_front();
    }
    // The unrounded extent, not the raster side: for bucket 64 it is 87.04 of 88 pixels. Using the
    // full side would shrink and shift the tile slightly.
    const double extent = bucket * (1 + 2 * kMargin);
    Paint paint;
    paint.filterQuality = FilterQuality::medium;
    canvas.drawImageRect(raster, QRectF(0, 0, extent, extent), grown(rect, kMargin), paint);
}

QImage HomeScreenTileCache::rasterise(const HomeScreenApp& app, const PlateFinish& finish, size_t shapeKey,
                                      const HomeScreenIconPath& iconPath, int bucket) {
    QImage image = blankRaster(rasterSide(bucket));
    Canvas canvas(image);
    const double margin = kMargin * bucket;
    const QRectF tile(margin, margin, bucket, bucket);
    paintShadow(canvas, tile, shapeKey, iconPath);
    paintHomeScreenApp(canvas, tile, iconPath(tile), app, finish);
    return image;
}

// The reference points into the map. Later insertions leave it valid, but clear() ends it.
const QImage& HomeScreenTileCache::shadowFor(size_t shapeKey, const HomeScreenIconPath& iconPath) {
    auto found = _shadows.find(shapeKey);
    if (found != _shadows.end()) return found->second;
    QImage image = blankRaster(kShadowSide);
    {
        Canvas canvas(image);
        Paint paint = Paint::fill(kShadowColor);
        paint.maskFilter = MaskFilter::blur(BlurStyle::normal, kShadowSigma);
        canvas.drawPath(iconPath(QRectF(kShadowInset, kShadowInset, kShadowTile, kShadowTile)), paint);
    }
    return _shadows.emplace(shapeKey, std::move(image)).first->second;
}

void HomeScreenTileCache::paintShadow(Canvas& canvas, const QRectF& rect, size_t shapeKey,
                                      const HomeScreenIconPath& iconPath) {
    if (isEmptyRect(rect)) return;
    const QImage& shadow = shadowFor(shapeKey, iconPath);
    Paint paint;
    paint.filterQuality = FilterQuality::medium;
    // The shadow is lowered by 3% of the tile's height here, not in the raster, so the stored
    // image stays centred.
    canvas.drawImageRect(shadow, QRectF(0, 0, kShadowExtent, kShadowExtent),
                         grown(rect, kMargin).translated(0, kShadowDrop * rect.height()), paint);
}

void HomeScreenTileCache::clear() {
    _tiles.clear();
    _order.clear();
    _bytes = 0;
    _shadows.clear();
}

}  // namespace vd
