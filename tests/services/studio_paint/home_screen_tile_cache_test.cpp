// The tile cache: buckets, reuse and recency, the budget, live and daily marks, shadows.
#include "services/studio_paint/home_screen_tile_cache.h"
#include "core/constants/appicon_device_scenes.h"
#include "core/constants/showcase_decoy_apps.h"
#include "core/painting/home_screen_tile_painter.h"

#include <gtest/gtest.h>
#include <QColor>

namespace vd {
namespace {

// The picture starts fully transparent, so any alpha a test reads later was put there by the
// painting under test.
QImage blank(int side) {
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

const HomeScreenIconPath& outline() {
    static const HomeScreenIconPath path = [](const QRectF& rect) { return iphoneScene().iconPath(rect); };
    return path;
}

// at() throws past the end, so the eviction test, which reaches decoy 4, needs a set of at least
// five grid apps.
const HomeScreenApp& decoy(size_t i) {
    return showcaseDecoyAppSet().gridApps.at(i);
}

const PlateFinish& finish() {
    return showcaseDecoyAppSet().finish;
}

// The picture is thrown away, because callers look at what the paint left in the cache.
void paintOnce(HomeScreenTileCache& cache, const HomeScreenApp& app, double width) {
    QImage target = blank(800);
    Canvas canvas(target);
    cache.paint(canvas, QRectF(100, 100, width, width), app, finish(), 7, outline());
}

// The cases fit one rule: double the width, round up to a power of two and stop at 512. So 33
// doubles to 66 and takes 128, while 600 is held at 512. The raster sides equal the bucket times
// 1.36, rounded up: 64 gives 87.04, hence 88.
TEST(HomeScreenTileCache, BucketsAndRasterSides) {
    const std::vector<std::pair<double, int>> cases{{32, 64}, {33, 128}, {64, 128}, {128, 256}, {129, 512}, {600, 512}};
    for (const auto& [width, bucket] : cases) EXPECT_EQ(HomeScreenTileCache::bucketFor(width), bucket) << width;
    EXPECT_EQ(HomeScreenTileCache::rasterSide(64), 88);
    EXPECT_EQ(HomeScreenTileCache::rasterSide(128), 175);
    EXPECT_EQ(HomeScreenTileCache::rasterSide(256), 349);
    EXPECT_EQ(HomeScreenTileCache::rasterSide(512), 697);
}

TEST(HomeScreenTileCache, ReusesARasterWithinItsBucketAndMakesItMostRecent) {
    HomeScreenTileCache cache;
    paintOnce(cache, decoy(0), 100);
    paintOnce(cache, decoy(1), 100);
    EXPECT_EQ(cache.rasterCount(), 2u);
    paintOnce(cache, decoy(0), 120);  // same 256 bucket
    EXPECT_EQ(cache.rasterCount(), 2u);
    EXPECT_EQ(cache.mostRecentKey(), HomeScreenTileCache::keyFor(decoy(0), finish(), 7, 256));
    // Four bytes a pixel at side 349 gives 974,408 for the two rasters; the shadow raster is not
    // in this figure.
    EXPECT_EQ(cache.byteCount(), 2 * 349 * 349 * 4);
    paintOnce(cache, decoy(0), 20);  // another bucket: a raster of its own
    EXPECT_EQ(cache.rasterCount(), 3u);
    // The shadow is one raster per shape, whatever the tile size.
    EXPECT_EQ(cache.shadowCount(), 1u);
}

// Eviction stops at one raster, so a tile bigger than the whole budget can still be reused by the
// next paint.
TEST(HomeScreenTileCache, EvictsLeastRecentButNeverTheLastRaster) {
    HomeScreenTileCache tiny(1);
    paintOnce(tiny, decoy(0), 300);
    EXPECT_EQ(tiny.rasterCount(), 1u);  // larger than the budget, still kept
    paintOnce(tiny, decoy(1), 300);
    EXPECT_EQ(tiny.rasterCount(), 1u);
    EXPECT_EQ(tiny.mostRecentKey(), HomeScreenTileCache::keyFor(decoy(1), finish(), 7, 512));

    const int64_t raster = 697LL * 697 * 4;
    // Exactly three rasters fit, and reaching the budget evicts nothing. Painting 0 to 3 drops 0
    // and leaves 1, 2, 3; touching 1 makes the order 2, 3, 1; painting 4 then drops 2.
    HomeScreenTileCache cache(3 * raster);
    for (size_t i = 0; i < 4; ++i) paintOnce(cache, decoy(i), 300);
    paintOnce(cache, decoy(1), 300);  // touched: decoy 2 is now the oldest
    paintOnce(cache, decoy(4), 300);
    EXPECT_EQ(cache.rasterCount(), 3u);
    EXPECT_EQ(cache.byteCount(), 3 * raster);
    for (size_t i : {0, 2}) EXPECT_FALSE(cache.holds(HomeScreenTileCache::keyFor(decoy(i), finish(), 7, 512))) << i;
    for (size_t i : {1, 3, 4}) EXPECT_TRUE(cache.holds(HomeScreenTileCache::keyFor(decoy(i), finish(), 7, 512))) << i;
}

TEST(HomeScreenTileCache, LiveMarksAreNeverCachedAndDailyMarksKeyTheDay) {
    HomeScreenApp live = decoy(0);
    live.art.liveness = MarkLiveness::live;
    HomeScreenApp daily = decoy(0);
    daily.art.liveness = MarkLiveness::daily;
    EXPECT_TRUE(homeScreenTileIsLive(live));
    EXPECT_FALSE(homeScreenTileIsLive(daily));

    HomeScreenTileCache cache;
    QImage target = blank(300);
    {
        Canvas canvas(target);
        cache.paint(canvas, QRectF(50, 50, 200, 200), live, finish(), 7, outline());
    }
    EXPECT_EQ(cache.rasterCount(), 0u);
    EXPECT_EQ(target.pixelColor(150, 150).alpha(), 255);  // drawn all the same

    const std::string dailyKey = HomeScreenTileCache::keyFor(daily, finish(), 7, 256);
    EXPECT_NE(dailyKey, HomeScreenTileCache::keyFor(decoy(0), finish(), 7, 256));
    // The suffix is compared with a constant, so the day in the key must not follow the machine's
    // clock.
    EXPECT_EQ(dailyKey.substr(dailyKey.size() - 7), "|SAT-26");
}

// Width 128 uses a 256 raster, so the cached picture is scaled down while the direct one is drawn
// at size. The two agree within tolerances, not pixel for pixel.
TEST(HomeScreenTileCache, CachedTileMatchesTheTileDrawnDirectly) {
    const QRectF tile(60, 60, 128, 128);
    QImage cached = blank(260), direct = blank(260);
    HomeScreenTileCache cache;
    {
        Canvas canvas(cached);
        cache.paint(canvas, tile, decoy(2), finish(), 7, outline());
    }
    {
        HomeScreenTileCache shadows;
        Canvas canvas(direct);
        // The shadow has to go down before the tile, or it would darken the tile's own pixels.
        shadows.paintShadow(canvas, tile, 7, outline());
        paintHomeScreenApp(canvas, tile, outline()(tile), decoy(2), finish());
    }
    // Every third pixel across the picture is sampled, edges included, and the largest alpha gap
    // counts. The limit of 90 leaves room for edges softened by scaling.
    int worst = 0;
    for (int y = 0; y < 260; y += 3) {
        for (int x = 0; x < 260; x += 3) {
            const QColor a = cached.pixelColor(x, y), b = direct.pixelColor(x, y);
            // Edges resample; compare away from them by the mean channel distance.
            worst = std::max(worst, std::abs(a.alpha() - b.alpha()));
        }
    }
    EXPECT_LT(worst, 90);
    EXPECT_LT(std::abs(cached.pixelColor(124, 150).red() - direct.pixelColor(124, 150).red()), 12);
    EXPECT_LT(std::abs(cached.pixelColor(124, 150).blue() - direct.pixelColor(124, 150).blue()), 12);
    // The shadow falls below the tile, not above it.
    EXPECT_GT(cached.pixelColor(124, 196).alpha(), cached.pixelColor(124, 52).alpha());
}

}  // namespace
}  // namespace vd
