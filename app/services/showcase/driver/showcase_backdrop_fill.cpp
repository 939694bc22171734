#include "services/showcase/driver/showcase_backdrop_fill.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "framework/logging/log.h"
#include "engine/image/decode/srgb_decode.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vd {

QSize showcaseBackdropFillSize(double aspect) {
    const double e = kShowcaseBackdropFillEdge;
    if (!(aspect > 0) || !std::isfinite(aspect)) return {kShowcaseBackdropFillEdge, kShowcaseBackdropFillEdge};
    if (aspect >= 1) return {kShowcaseBackdropFillEdge, std::max(1, static_cast<int>(std::lround(e / aspect)))};
    return {std::max(1, static_cast<int>(std::lround(e * aspect))), kShowcaseBackdropFillEdge};
}

QRectF showcaseBackdropCoverRect(double width, double height, double aspect) {
    if (aspect < width / height) return {(width - aspect * height) / 2, 0, aspect * height, height};
    return {0, (height - width / aspect) / 2, width, width / aspect};
}

std::optional<QImage> showcaseReadPicture(const std::string& path, const char* what) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) return std::nullopt;
    try {
        return decodeImageFileSrgbSync(file);
    } catch (const ImageDecodeError& error) {
        logDebug("[showcase]", std::string(what) + ": " + error.what());
        return std::nullopt;
    }
}

std::optional<QImage> buildShowcaseBackdropFill(const std::optional<GradientFill>& gradient,
                                                const std::optional<std::string>& imagePath, double aspect) {
    const QSize size = showcaseBackdropFillSize(aspect);
    const QRectF target(0, 0, size.width(), size.height());
    if (imagePath) {
        if (std::optional<QImage> photo = showcaseReadPicture(*imagePath, "backdrop photo")) {
            QImage out(size, QImage::Format_ARGB32_Premultiplied);
            out.fill(Qt::transparent);
            QPainter painter(&out);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, *photo, showcaseBackdropCoverRect(photo->width(), photo->height(), aspect));
            painter.end();
            return out;
        }
    }
    if (!gradient) return std::nullopt;
    QImage out(size, QImage::Format_RGBA8888_Premultiplied);
    out.fill(Qt::transparent);
    {
        Canvas canvas(out);
        Paint paint;
        paint.shader = gradient->toPlatformGradient(target);
        canvas.drawRect(target, paint);
    }
    return out;
}

}  // namespace vd
