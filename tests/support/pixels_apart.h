// Comparisons of rendered pictures: how many pixels two renders differ in, and a picture laid on
// white so that transparent parts compare as a person sees them.
#pragma once

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace vd::test {

// The largest difference of two colours' red, green and blue.
inline int channelGap(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Pixels whose largest channel (alpha too, when asked) differs by more than `levels`. Pictures of
// different sizes fail the test and give -1.
inline int64_t pixelsApart(const QImage& a, const QImage& b, int levels, bool withAlpha = false) {
    if (a.size() != b.size()) {
        ADD_FAILURE() << "the pictures differ in size";
        return -1;
    }
    int64_t count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int gap = std::max(channelGap(p, q), withAlpha ? std::abs(qAlpha(p) - qAlpha(q)) : 0);
            count += gap > levels;
        }
    return count;
}

inline QImage onWhite(const QImage& image) {
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    return out;
}

}  // namespace vd::test
