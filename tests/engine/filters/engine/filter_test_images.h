// Small pictures the filter engine suites run on.
#pragma once

#include <QColor>
#include <QImage>

namespace vd::test {

// An opaque picture with detail in every channel: gradients crossed by a sine pattern.
inline QImage detailedImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int r = (x * 255) / std::max(1, width - 1);
            const int g = (y * 255) / std::max(1, height - 1);
            const int b = ((x * 7 + y * 13) % 64) * 4;
            image.setPixelColor(x, y, QColor(r, g, b));
        }
    return image;
}

// The largest difference of any byte of two pictures of the same size and format.
inline int maxByteDifference(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (left.size() != right.size()) return 256;
    int worst = 0;
    for (int y = 0; y < left.height(); ++y) {
        const uchar* p = left.constScanLine(y);
        const uchar* q = right.constScanLine(y);
        for (int i = 0; i < left.width() * 4; ++i) worst = std::max(worst, std::abs(int(p[i]) - int(q[i])));
    }
    return worst;
}

}  // namespace vd::test
