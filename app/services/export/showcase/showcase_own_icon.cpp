#include "services/export/showcase/showcase_own_icon.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "framework/logging/log.h"
#include "engine/image/decode/srgb_decode.h"

#include <QFileInfo>

#include <algorithm>

namespace vd {

namespace {

// Beyond this the decoded picture alone would take gigabytes.
constexpr int kMaxPixels = 16384 * 16384;

}  // namespace

std::optional<QImage> loadShowcaseOwnIcon(const QString& path, int size) {
    if (!QFileInfo::exists(path)) return std::nullopt;
    if (size < 1) return std::nullopt;
    QImage picture;
    try {
        picture = decodeImageFileSrgbSync(path, DecodeOptions{.maxPixels = kMaxPixels})
                      .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    } catch (const ImageDecodeError& error) {
        logDebug("[showcase]", std::string("own icon ") + error.what());
        return std::nullopt;
    }
    const double side = std::min(picture.width(), picture.height());
    const QRectF square((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
    QImage icon(size, size, QImage::Format_RGBA8888_Premultiplied);
    icon.fill(Qt::transparent);
    {
        Canvas canvas(icon);
        Paint paint;
        paint.filterQuality = FilterQuality::high;
        canvas.drawImageRect(picture, square, QRectF(0, 0, size, size), paint);
    }
    return icon;
}

}  // namespace vd
