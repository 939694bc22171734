#include "deform_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vd::test {

QImage smoothPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double ring = 0.5 + 0.5 * std::sin(std::hypot(x - width * 0.4, y - height * 0.6) / 6.0);
            row[x * 4 + 0] = std::uint8_t(255.0 * x / std::max(1, width - 1));
            row[x * 4 + 1] = std::uint8_t(255.0 * y / std::max(1, height - 1));
            row[x * 4 + 2] = std::uint8_t(255.0 * ring);
            row[x * 4 + 3] = 255;
        }
    }
    return image;
}

int maxChannelDifference(const QImage& a, const QImage& b, const QRect& area) {
    int worst = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* ra = a.constScanLine(y);
        const auto* rb = b.constScanLine(y);
        for (int x = area.left() * 4; x < (area.right() + 1) * 4; ++x) worst = std::max(worst, std::abs(ra[x] - rb[x]));
    }
    return worst;
}

}  // namespace vd::test
