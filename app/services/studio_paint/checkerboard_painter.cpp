/*
 * Fills a rectangle with a two-colour checker by repeating one small tile image as a shader.
 * paintCheckerboard gets the tile from checkerboardTile, which searches a process-wide list under
 * a mutex and has makeTile draw the tile on a miss. Tiles are shared const images, so one dropped
 * from the list lives on for whoever still holds it.
 */
#include "services/studio_paint/checkerboard_painter.h"

#include "framework/threads/mutex.h"

#include <cmath>
#include <deque>
#include <utility>

namespace vd {
namespace {

constexpr std::size_t kMaxTiles = 8;

struct TileCache {
    Mutex mutex;
    // Oldest first.
    std::deque<std::pair<std::pair<uint32_t, uint32_t>, std::shared_ptr<const QImage>>> tiles GUARDED_BY(mutex);
};

TileCache& tileCache() {
    static TileCache cache;
    return cache;
}

std::shared_ptr<const QImage> makeTile(uint32_t second, uint32_t first) {
    const int side = int(2 * kCheckerSquare);
    QImage tile(side, side, QImage::Format_RGBA8888_Premultiplied);
    tile.fill(Qt::transparent);
    Canvas canvas(tile);
    canvas.drawRect(QRectF(0, 0, side, side), Paint::fill(first));
    canvas.drawRect(QRectF(kCheckerSquare, 0, kCheckerSquare, kCheckerSquare), Paint::fill(second));
    canvas.drawRect(QRectF(0, kCheckerSquare, kCheckerSquare, kCheckerSquare), Paint::fill(second));
    return std::make_shared<const QImage>(std::move(tile));
}

}  // namespace

std::shared_ptr<const QImage> checkerboardTile(uint32_t second, uint32_t first) {
    TileCache& cache = tileCache();
    const std::pair<uint32_t, uint32_t> key{first, second};
    {
        const MutexLock lock(cache.mutex);
        for (const auto& [pair, tile] : cache.tiles)
            if (pair == key) return tile;
    }
    // Drawn outside the lock, so other threads can look up tiles meanwhile; two threads that miss
    // the same pair each draw an equal tile.
    std::shared_ptr<const QImage> tile = makeTile(second, first);
    const MutexLock lock(cache.mutex);
    // Oldest means first added: a hit does not move a tile back in the list.
    if (cache.tiles.size() >= kMaxTiles) cache.tiles.pop_front();
    cache.tiles.emplace_back(key, tile);
    return tile;
}

void paintCheckerboard(Canvas& canvas, const QRectF& rect, uint32_t second, uint32_t first) {
    if (!(rect.width() > 0 && rect.height() > 0)) return;
    const QTransform& m = canvas.transform();
    Paint paint;
    // The length of the transformed x unit vector is the horizontal scale whatever the rotation:
    // at scale 2 sampling is nearest, at 0.5 it is smoothed.
    paint.filterQuality = std::hypot(m.m11(), m.m12()) >= 1 ? FilterQuality::none : FilterQuality::medium;
    paint.shader = Shader::image(*checkerboardTile(second, first), TileMode::repeat, TileMode::repeat,
                                 QTransform::fromTranslate(rect.left(), rect.top()), paint.filterQuality);
    canvas.drawRect(rect, paint);
}

}  // namespace vd
