#include "services/export/showcase/showcase_own_icon.h"

#include "engine/image/decode/picture_file_decodes.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"

namespace vd {
namespace {

QImage iconOf(const QImage& square, int size) {
    const QImage picture = square.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QImage icon(size, size, QImage::Format_RGBA8888_Premultiplied);
    icon.fill(Qt::transparent);
    Canvas canvas(icon);
    Paint paint;
    paint.filterQuality = FilterQuality::high;
    canvas.drawImageRect(picture, QRectF(picture.rect()), QRectF(0, 0, size, size), paint);
    return icon;
}

}  // namespace

Task<std::optional<QImage>> loadShowcaseOwnIcon(QString path, int size) {
    if (size < 1) co_return std::nullopt;
    Task<ImagePtr> decoding = PictureFileDecodes::instance().cover(path.toStdString(), {size, size});
    const ImagePtr square = co_await decoding;
    if (!square || square->isNull()) co_return std::nullopt;
    const Executor onWorker = workerPoolExecutor();
    OffThreadAwaiter<std::optional<QImage>> drawing(
        onWorker, [square, size]() -> std::optional<QImage> { return iconOf(*square, size); });
    co_return co_await drawing;
}

}  // namespace vd
