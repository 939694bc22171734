/*
 * Fetches a tile's picture over https, decodes it on a worker and keeps the result in a
 * process-wide cache. A request passes the address check, then the cache, then the network, and
 * the first step that fails ends it with none. The network manager and the cache are shared by all
 * calls, and failures are not cached, so asking again tries again.
 */
#include "ui/showcase/backdrop/showcase_thumbnail_fetch.h"

#include "engine/image/decode/srgb_decode.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "services/backend/http_exchange.h"

#include <QCache>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

#include <chrono>

namespace vd {
namespace {

QNetworkAccessManager& network() {
    // Never destroyed: it must not outlive the application object at exit.
    static auto* manager = new QNetworkAccessManager;
    return *manager;
}

QCache<QString, QImage>& cache() {
    // 16 * 1024 KiB is 16 MiB; past that sum QCache drops the least recently used pictures.
    static QCache<QString, QImage> pictures(16 * 1024);  // cost in KiB
    return pictures;
}

}  // namespace

bool showcaseThumbnailAddressAllowed(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

std::optional<QImage> showcaseDecodeThumbnail(const QByteArray& bytes, int width) {
    if (bytes.isEmpty() || width <= 0) return std::nullopt;
    // Reads the size from the header first, so bytes without one never reach the decoder.
    if (!decodedSizeOf(bytes).isValid()) return std::nullopt;
    DecodeOptions options;
    options.targetWidth = width;
    options.maxPixels = kShowcaseThumbnailMaxPixels;
    try {
        return decodeImageSrgbSync(bytes, options);
    } catch (const ImageDecodeError&) {
        return std::nullopt;
    }
}

Task<std::optional<QImage>> showcaseFetchThumbnail(QString address, int width) {
    if (!showcaseThumbnailAddressAllowed(address)) co_return std::nullopt;
    // The width is part of the key because the cached picture is already scaled: the same address
    // at 80 and 160 is two entries.
    const QString cacheKey = address + QLatin1Char('@') + QString::number(width);
    if (const QImage* cached = cache().object(cacheKey)) co_return *cached;
    QNetworkRequest request{QUrl(address)};
    HttpResponse response;
    try {
        const QByteArray verb("GET");
        const std::chrono::milliseconds limit(20000);
        Task<HttpResponse> exchange =
            httpExchange(network(), request, verb, QByteArray(), limit, kShowcaseThumbnailMaxBytes);
        response = co_await exchange;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
    if (response.status != 200) co_return std::nullopt;
    // A picture of up to the pixel cap decodes on a worker, never on the window's thread.
    const Executor onWorker = workerPoolExecutor();
    // The body is moved into the job, so the worker owns its bytes.
    OffThreadAwaiter<std::optional<QImage>> decoding(
        onWorker, [body = std::move(response.body), width] { return showcaseDecodeThumbnail(body, width); });
    std::optional<QImage> image = co_await decoding;
    // The cache owns the new copy. A 320 x 200 picture at 4 bytes a pixel costs 250; the minimum
    // of 1 keeps tiny ones from counting as free.
    if (image) cache().insert(cacheKey, new QImage(*image), std::max<qsizetype>(1, image->sizeInBytes() / 1024));
    co_return image;
}

}  // namespace vd
