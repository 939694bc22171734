#include "ui/showcase/viewport_tools/showcase_region_blur_view.h"

#include "services/export/showcase/showcase_region_blur.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cmath>
#include <cstdlib>

namespace vd {
namespace {

// Stripes of two colours with a soft sweep: sharp edges and smooth areas both.
QImage testFrame(QSize size) {
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const bool stripe = (x / 12 + y / 20) % 2;
            image.setPixelColor(x, y, stripe ? QColor(230, 180, 40) : QColor(20, 50, 120 + (x * 100) / size.width()));
        }
    return image;
}

// The live blur and the export's blur of the same frame and key, as the mean difference per channel.
double meanDifference(const QImage& live, const QByteArray& exported) {
    const auto* e = reinterpret_cast<const uchar*>(exported.constData());
    double total = 0;
    for (int y = 0; y < live.height(); ++y) {
        const uchar* row = live.constScanLine(y);
        for (int x = 0; x < live.width() * 4; ++x) total += std::abs(int(row[x]) - int(e[y * live.width() * 4 + x]));
    }
    return total / (double(live.width()) * live.height() * 4);
}

TEST(ShowcaseRegionBlurViewTest, TheLiveBlurLooksLikeTheExportsAtEveryStrength) {
    const QImage frame = testFrame(QSize(480, 270));
    const QByteArray rgba(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes());
    for (const double strength : {0.004, 0.02, 0.05}) {
        const ShowcaseBlurKey key{0.4, 0.55, 0.3, 0.5, strength};
        const QImage live = showcaseRegionBlurImage(frame, key).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        EXPECT_LT(meanDifference(live, showcaseRegionBlurred(rgba, frame.size(), key)), 2.5) << strength;
        // The middle of the circle is the frame itself.
        const QPoint middle(int(0.4 * 480), int(0.55 * 270));
        EXPECT_EQ(live.pixel(middle), frame.pixel(middle)) << strength;
    }
    // No key, or no strength: the frame as it is.
    EXPECT_EQ(showcaseRegionBlurImage(frame, std::nullopt).cacheKey(), frame.cacheKey());
    EXPECT_EQ(showcaseRegionBlurImage(frame, ShowcaseBlurKey{0.5, 0.5, 0.3, 0.5, 0}).cacheKey(), frame.cacheKey());
}

}  // namespace
}  // namespace vd
