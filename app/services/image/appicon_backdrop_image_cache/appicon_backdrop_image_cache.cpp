#include "services/image/appicon_backdrop_image_cache/appicon_backdrop_image_cache.h"

#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "engine/image/decode/srgb_decode.h"
#include "services/shell/bookmark_store.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

#include <exception>

namespace vd {
namespace {

// The first frame of the file, or a null image when it cannot be found, read or decoded.
QImage decodeFirstFrame(const std::string& path) {
    try {
        const std::string resolved = BookmarkStore::resolve(path);
        return BookmarkStore::withAccess(resolved, [&resolved] {
            return decodeImageFileSrgbSync(QString::fromStdString(resolved));
        });
    } catch (const std::exception&) {
        return QImage();
    }
}

Executor onWorker() {
    return workerPoolExecutor();
}

}  // namespace

const std::shared_ptr<AppIconBackdropImageCache>& AppIconBackdropImageCache::shared() {
    static const std::shared_ptr<AppIconBackdropImageCache> cache = std::make_shared<AppIconBackdropImageCache>();
    return cache;
}

std::optional<QImage> AppIconBackdropImageCache::picture(const std::string& path) const {
    const auto found = _images.find(path);
    if (found == _images.end()) return std::nullopt;
    return found->second;
}

bool AppIconBackdropImageCache::hasFailed(const std::string& path) const {
    return _failed.contains(path);
}

void AppIconBackdropImageCache::requestLoad(const std::string& path) {
    static_cast<void>(load(path));
}

Task<void> AppIconBackdropImageCache::load(std::string path) {
    if (_images.contains(path) || _failed.contains(path)) co_return;
    if (const auto running = _loading.find(path); running != _loading.end()) {
        QFuture<void> waiting = running->second;
        co_await waiting;
        co_return;
    }
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    _loading.emplace(path, done->future());
    // The cache lives as long as the process, so it is still there when the decode returns.
    OffThreadAwaiter<QImage> decoding(onWorker(), [path] { return decodeFirstFrame(path); });
    const QImage image = co_await decoding;
    _loading.erase(path);
    store(path, image);
    done->finish();
}

void AppIconBackdropImageCache::store(const std::string& path, const QImage& image) {
    if (image.isNull())
        _failed.insert(path);
    else
        _images[path] = image;
    notifyListeners();
}

void AppIconBackdropImageCache::clear() {
    _images.clear();
    _failed.clear();
}

}  // namespace vd
