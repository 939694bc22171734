#include "services/showcase/renderer/showcase_cover_pixels.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(ShowcaseCoverPixels, CropIsTheLargestCentredRectangleOfTheAspect) {
    EXPECT_EQ(showcaseCoverCrop(8000, 6000, 0.5), QRect(2500, 0, 3000, 6000));
    EXPECT_EQ(showcaseCoverCrop(1000, 1000, 2.0), QRect(0, 250, 1000, 500));
    EXPECT_EQ(showcaseCoverCrop(900, 1950, 9.0 / 19.5), QRect(0, 0, 900, 1950));
}

TEST(ShowcaseCoverPixels, LargePicturesScaleToTheTextureLimitKeepingTheirContent) {
    QImage picture(8000, 6000, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The centre column's top quarter is red: it must stay at the top of the crop.
    for (int y = 0; y < 1500; ++y)
        for (int x = 3900; x < 4100; ++x) picture.setPixel(x, y, qRgb(255, 0, 0));
    const ShowcaseCoverPixels pixels = showcaseCoverPixels(picture, 0.5);
    ASSERT_EQ(pixels.width, 2048);
    ASSERT_EQ(pixels.height, 4096);
    ASSERT_EQ(pixels.rgba.size(), 2048 * 4096 * 4);
    auto at = [&](int x, int y) {
        return reinterpret_cast<const uchar*>(pixels.rgba.constData()) + (y * 2048 + x) * 4;
    };
    EXPECT_EQ(at(1024, 100)[0], 255);   // red at the top centre
    EXPECT_EQ(at(1024, 4000)[2], 255);  // blue at the bottom
    EXPECT_EQ(at(1024, 4000)[3], 255);
    // A small picture keeps its pixel size.
    const ShowcaseCoverPixels small = showcaseCoverPixels(QImage(300, 600, QImage::Format_RGB32), 0.5);
    EXPECT_EQ(QSize(small.width, small.height), QSize(300, 600));
    EXPECT_THROW(showcaseCoverPixels(QImage(), 0.5), std::logic_error);
}

}  // namespace
}  // namespace vd
