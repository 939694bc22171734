#include "services/export/showcase/showcase_own_icon.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "framework/logging/log.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace vd {

namespace {

// Beyond this the decoded picture alone would take gigabytes.
constexpr int kMaxPixels = 16384 * 16384;

}  // namespace

std::optional<QImage> loadShowcaseOwnIcon(const QString& path, int size) {
    if (!QFileInfo::exists(path)) return std::nullopt;
    QImageReader reader(path);
    const QSize declared = reader.size();
    QImage picture;
    if (size >= 1 && declared.isValid() && int64_t{declared.width()} * declared.height() <= kMaxPixels)
        picture = reader.read();
    if (picture.isNull()) {
        logDebug("[showcase]", "own icon " + path.toStdString() + ": " + reader.errorString().toStdString());
        return std::nullopt;
    }
    if (picture.colorSpace().isValid() && picture.colorSpace() != QColorSpace(QColorSpace::SRgb))
        picture.convertToColorSpace(QColorSpace::SRgb);
    picture = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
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
