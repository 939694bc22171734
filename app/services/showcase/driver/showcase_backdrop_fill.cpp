/*
 * Draws the backdrop at a fixed longer side. The asynchronous entry point first awaits the decoded
 * photo, then hands it with the gradient to a worker, where the synchronous builder draws one of
 * them. Both steps take their size from the same function, so the photo is decoded for the size it
 * is drawn at.
 */
#include "services/showcase/driver/showcase_backdrop_fill.h"

#include "engine/image/decode/picture_file_decodes.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vd {

// An aspect of 16:9 gives 1536 × 864 and one of 0.5 gives 768 × 1536.
QSize showcaseBackdropFillSize(double aspect) {
    const double e = kShowcaseBackdropFillEdge;
    // The negated comparison also catches NaN, for which every ordering test is false; such an
    // aspect gives a square.
    if (!(aspect > 0) || !std::isfinite(aspect)) return {kShowcaseBackdropFillEdge, kShowcaseBackdropFillEdge};
    // The lower bound matters for extreme shapes: an aspect of 4000 would round 0.384 down to an
    // empty side.
    if (aspect >= 1) return {kShowcaseBackdropFillEdge, std::max(1, static_cast<int>(std::lround(e / aspect)))};
    return {std::max(1, static_cast<int>(std::lround(e * aspect))), kShowcaseBackdropFillEdge};
}

// A 4000 × 3000 picture at aspect 1 loses its sides and gives (500, 0, 3000, 3000); at aspect 2 it
// loses top and bottom and gives (0, 500, 4000, 2000).
QRectF showcaseBackdropCoverRect(double width, double height, double aspect) {
    if (aspect < width / height) return {(width - aspect * height) / 2, 0, aspect * height, height};
    return {0, (height - width / aspect) / 2, width, width / aspect};
}

std::optional<QImage> buildShowcaseBackdropFill(const std::optional<GradientFill>& gradient,
                                                const std::optional<QImage>& photo, double aspect) {
    const QSize size = showcaseBackdropFillSize(aspect);
    const QRectF target(0, 0, size.width(), size.height());
    // A null image counts as no photo, so the gradient still gets its turn.
    if (photo && !photo->isNull()) {
        QImage out(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so it is cleared before anything is blended
        // onto it.
        out.fill(Qt::transparent);
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, *photo, showcaseBackdropCoverRect(photo->width(), photo->height(), aspect));
        painter.end();
        return out;
    }
    if (!gradient) return std::nullopt;
    QImage out(size, QImage::Format_RGBA8888_Premultiplied);
    out.fill(Qt::transparent);
    {
        // The inner block ends the canvas's life before the image it draws on is returned.
        Canvas canvas(out);
        Paint paint;
        paint.shader = gradient->toPlatformGradient(target);
        canvas.drawRect(target, paint);
    }
    return out;
}

Task<std::optional<QImage>> showcaseBackdropFill(std::optional<GradientFill> gradient,
                                                 std::optional<std::string> imagePath, double aspect) {
    ImagePtr photo;
    if (imagePath) {
        Task<ImagePtr> decoding = PictureFileDecodes::instance().cover(*imagePath, showcaseBackdropFillSize(aspect));
        photo = co_await decoding;
    }
    const Executor onWorker = workerPoolExecutor();
    // The closure holds its own values, so the worker does not reach into this coroutine's locals.
    OffThreadAwaiter<std::optional<QImage>> drawing(onWorker, [gradient = std::move(gradient), photo, aspect] {
        // Copying a QImage shares its pixels, so wrapping the photo in an optional is cheap.
        return buildShowcaseBackdropFill(gradient, photo ? std::optional<QImage>(*photo) : std::nullopt, aspect);
    });
    co_return co_await drawing;
}

}  // namespace vd
