/*
 * Serves thumbnails from a memory cache, or fetches an address once while later callers queue
 * behind the running request. load() records the caller in _waiting before it starts a fetch, and
 * the finished handler takes that queue, decodes, caches and calls back. A network or decode error
 * drops the queue without a call, so a later load() tries again.
 */
#include "ui/hdri_browser/thumbnail_loader.h"

#include "framework/logging/log.h"
#include "engine/image/decode/srgb_decode.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace vd {
namespace {

constexpr qint64 kMaxThumbnailBytes = 4 * 1024 * 1024;

bool fetchable(const QUrl& url) {
    return url.isValid() && (url.scheme() == "https" || (url.scheme() == "http" && url.host() == "127.0.0.1"));
}

}  // namespace

ThumbnailLoader& ThumbnailLoader::shared() {
    // Never destroyed: its network manager must not outlive the application object at exit.
    static auto* loader = new ThumbnailLoader;
    return *loader;
}

void ThumbnailLoader::load(const QString& url, QObject* receiver, std::function<void(const QPixmap&)> done) {
    if (const QPixmap* cached = _pictures.object(url)) {
        done(*cached);
        return;
    }
    const QUrl address(url);
    if (!fetchable(address)) return;
    auto& waiters = _waiting[url];
    waiters.push_back({receiver, std::move(done)});
    if (waiters.size() > 1) return;

    QNetworkRequest request(address);
    request.setTransferTimeout(30000);
    QNetworkReply* reply = _network.get(request);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        // abort() makes the reply finish with an error, so an oversized download takes the
        // ordinary failure path.
        if (received > kMaxThumbnailBytes) reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, url] {
        reply->deleteLater();
        // The queue leaves the map before any callback runs, so a callback may call load() again
        // without disturbing the loop.
        std::vector<Waiter> waiters = std::move(_waiting[url]);
        _waiting.erase(url);
        if (reply->error() != QNetworkReply::NoError) return;
        QPixmap picture;
        try {
            picture = QPixmap::fromImage(decodeImageSrgbSync(reply->readAll()));
        } catch (const ImageDecodeError& error) {
            logDebug("[hdri]", "thumbnail " + url.toStdString() + ": " + error.what());
            return;
        }
        // Four bytes a pixel make width * height / 256 the size in KiB: 256 by 128 costs 128. The
        // cache gets its own copy because insert() deletes an object at once when it costs more
        // than the whole cache.
        _pictures.insert(url, new QPixmap(picture), std::max<qsizetype>(1, picture.width() * picture.height() / 256));
        for (const Waiter& waiter : waiters)
            if (waiter.receiver) waiter.done(picture);
    });
}

}  // namespace vd
