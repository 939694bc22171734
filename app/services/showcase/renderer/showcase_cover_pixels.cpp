#include "services/showcase/renderer/showcase_cover_pixels.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace vd {

QRect showcaseCoverCrop(int width, int height, double aspect) {
    if (width < 1 || height < 1 || !(aspect > 0)) return {0, 0, std::max(width, 0), std::max(height, 0)};
    int w = width;
    int h = static_cast<int>(std::lround(width / aspect));
    if (h > height) {
        h = height;
        w = std::clamp(static_cast<int>(std::lround(height * aspect)), 1, width);
    }
    h = std::max(h, 1);
    return {(width - w) / 2, (height - h) / 2, w, h};
}

ShowcaseCoverPixels showcaseCoverPixels(const QImage& picture, double aspect) {
    const QRect crop = showcaseCoverCrop(picture.width(), picture.height(), aspect);
    const int longest = std::max(crop.width(), crop.height());
    const double scale = longest <= kShowcaseCoverMaxEdge ? 1.0 : static_cast<double>(kShowcaseCoverMaxEdge) / longest;
    const int width = std::clamp(static_cast<int>(std::lround(crop.width() * scale)), 1, kShowcaseCoverMaxEdge);
    const int height = std::clamp(static_cast<int>(std::lround(crop.height() * scale)), 1, kShowcaseCoverMaxEdge);
    QImage out(width, height, QImage::Format_RGBA8888);
    if (picture.isNull() || out.isNull()) throw std::logic_error("Showcase screen picture could not be read");
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRect(0, 0, width, height), picture, crop);
    painter.end();
    ShowcaseCoverPixels pixels{width, height,
                               QByteArray(static_cast<qsizetype>(width) * height * 4, Qt::Uninitialized)};
    const qsizetype row = static_cast<qsizetype>(width) * 4;
    for (int y = 0; y < height; ++y) std::memcpy(pixels.rgba.data() + row * y, out.constScanLine(y), row);
    return pixels;
}

}  // namespace vd
