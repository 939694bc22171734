// Soft gradients, edges and a little grain: what a photo gives a filter to work on, the same
// pixels in every filter benchmark.
#pragma once

#include <QImage>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <random>

namespace vd {

inline QImage photoLike(QSize size) {
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> grain(-6, 6);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const double u = double(x) / size.width(), v = double(y) / size.height();
            const double wave = std::sin(u * 17 + std::cos(v * 11) * 3) * 0.5 + 0.5;
            const bool inside = std::hypot(u - 0.6, v - 0.45) < 0.25;
            const int base[3] = {int(40 + 170 * wave), int(inside ? 200 : 90 + 80 * v), int(60 + 150 * u)};
            for (int c = 0; c < 3; ++c) row[x * 4 + c] = uchar(std::clamp(base[c] + grain(random), 0, 255));
            row[x * 4 + 3] = 255;
        }
    }
    return image;
}

}  // namespace vd
