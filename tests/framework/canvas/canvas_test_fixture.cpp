/*
 * Reads, writes and compares canvas pixels as raw bytes, four to a pixel, with no bounds checks,
 * so images need the format blankCanvasImage gives and coordinates must lie inside them.
 */
#include "canvas_test_support.h"

#include "support/test_paths.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>

namespace vd::test {

QImage blankCanvasImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds uninitialised pixels until this fill.
    image.fill(Qt::transparent);
    return image;
}

Rgba pixelAt(const QImage& image, int x, int y) {
    const uchar* p = image.constScanLine(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

void setPixel(QImage& image, int x, int y, const Rgba& rgba) {
    uchar* p = image.scanLine(y) + x * 4;
    for (int c = 0; c < 4; ++c) p[c] = uchar(rgba[c]);
}

// The size of a sets both loops, so b must be no smaller; empty images give 0.
int maxChannelDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* pa = a.constScanLine(y);
        const uchar* pb = b.constScanLine(y);
        for (int i = 0; i < a.width() * 4; ++i) worst = std::max(worst, std::abs(int(pa[i]) - int(pb[i])));
    }
    return worst;
}

QString savePicture(const QImage& image, const QString& name) {
    const QString path = QDir(outputDir(QStringLiteral("framework_canvas"))).filePath(name);
    image.save(path);
    return path;
}

}  // namespace vd::test
