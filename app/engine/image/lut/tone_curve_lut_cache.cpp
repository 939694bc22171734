/*
 * Builds tone curve tables on a worker and keeps one per key, together with the curves it was made
 * from. A request starts a build or, while one runs for the key, overwrites its single pending
 * entry; when that build ends it stores its table, starts the pending curves if they differ, and
 * notifies. Awaiting ensure goes round this queue: it runs a build of its own and replaces what
 * the key holds.
 */
#include "engine/image/lut/tone_curve_lut_cache.h"

#include "framework/logging/log.h"

#include "core/utils/curve_to_lut.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"

#include <cstring>

namespace vd {
namespace {

Task<ImagePtr> buildOnWorker(ToneCurves curves) {
    const Executor onWorker = workerPoolExecutor();
    OffThreadAwaiter<ImagePtr> building(onWorker, [curves = std::move(curves)] {
        return std::make_shared<const QImage>(ToneCurveLutCache::combinedImage(curves));
    });
    co_return co_await building;
}

}  // namespace

ToneCurveLutCache& ToneCurveLutCache::instance() {
    static ToneCurveLutCache cache;
    return cache;
}

ToneCurveLutCache::ToneCurveLutCache(Builder builder)
    : _builder(builder ? std::move(builder) : Builder(&buildOnWorker)) {}

QImage ToneCurveLutCache::combinedImage(const ToneCurves& curves) {
    const CombinedToneLut table =
        buildCombinedToneLut(curves.rgb.points, curves.r.points, curves.g.points, curves.b.points);
    QImage image(256, 1, QImage::Format_RGBA8888);
    // The row has 256 x 4 = 1024 bytes, which the table must not exceed, since the copy is as long
    // as the table.
    std::memcpy(image.scanLine(0), table.data(), table.size());
    return image;
}

ImagePtr ToneCurveLutCache::current(const std::string& key) const {
    const auto found = _entries.find(key);
    return found == _entries.end() ? nullptr : found->second.image;
}

void ToneCurveLutCache::request(const std::string& key, const ToneCurves& curves) {
    if (const auto found = _entries.find(key); found != _entries.end() && found->second.curves == curves) return;
    if (_building.contains(key)) {
        // Asking for curves B, C and D while A is built leaves only D here, so two builds run
        // instead of four.
        _pending.insert_or_assign(key, curves);
        return;
    }
    _building.insert(key);
    static_cast<void>(build(key, curves));
}

Task<void> ToneCurveLutCache::build(std::string key, ToneCurves curves) {
    ImagePtr image;
    // A build that throws must still end, or the key would wait for it for good.
    try {
        Task<ImagePtr> building = _builder(curves);
        image = co_await building;
    } catch (const std::exception& error) {
        logDebug("[luts]", std::string("a tone curve table could not be built: ") + error.what());
    }
    _building.erase(key);
    // After a failed build the key keeps its older table, if it had one, the pending curves are
    // dropped and nobody is notified; the next request starts a new build.
    if (!image) {
        _pending.erase(key);
        co_return;
    }
    _entries.insert_or_assign(key, Entry{std::move(image), curves});
    const auto pending = _pending.find(key);
    if (pending != _pending.end()) {
        ToneCurves next = std::move(pending->second);
        _pending.erase(pending);
        // The pending curves may equal those just built, as when a slider is dragged away and
        // back; a second build would give the same table.
        if (!(next == curves)) {
            _building.insert(key);
            static_cast<void>(build(key, std::move(next)));
        }
    }
    notifyListeners();
}

Task<ImagePtr> ToneCurveLutCache::ensure(std::string key, ToneCurves curves) {
    if (const auto found = _entries.find(key); found != _entries.end() && found->second.curves == curves)
        co_return found->second.image;
    Task<ImagePtr> building = _builder(curves);
    // Unlike in build, an exception from the builder reaches the awaiting caller here, and the
    // key's entry stays as it was.
    ImagePtr image = co_await building;
    _entries.insert_or_assign(key, Entry{image, std::move(curves)});
    _building.erase(key);
    _pending.erase(key);
    notifyListeners();
    co_return image;
}

void ToneCurveLutCache::remove(const std::string& key) {
    _entries.erase(key);
    _building.erase(key);
    _pending.erase(key);
}

void ToneCurveLutCache::clear() {
    _entries.clear();
    _building.clear();
    _pending.clear();
}

}  // namespace vd
