// The backdrop fill: its size for an aspect, a photo cropped to the frame before a gradient, and
// a gradient when the photo cannot be read.
#include "services/showcase/driver/showcase_backdrop_fill.h"

#include "support/settle_task.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(ShowcaseBackdropFillTest, LongerSideIs1536) {
    EXPECT_EQ(showcaseBackdropFillSize(16.0 / 9), QSize(1536, 864));
    EXPECT_EQ(showcaseBackdropFillSize(9.0 / 16), QSize(864, 1536));
    EXPECT_EQ(showcaseBackdropFillSize(1), QSize(1536, 1536));
    EXPECT_EQ(showcaseBackdropFillSize(5000), QSize(1536, 1));
}

TEST(ShowcaseBackdropFillTest, APhotoWinsOverTheGradientAndAnUnreadableOneFallsBack) {
    QTemporaryDir temp;
    // A 400 × 100 photo, red in its middle half: cropped to 1:1 it is all red.
    QImage photo(400, 100, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    for (int x = 100; x < 300; ++x)
        for (int y = 0; y < 100; ++y) photo.setPixelColor(x, y, Qt::red);
    const std::string photoPath = temp.filePath("photo.png").toStdString();
    ASSERT_TRUE(photo.save(QString::fromStdString(photoPath)));
    const std::string broken = temp.filePath("broken.png").toStdString();
    {
        QFile file(QString::fromStdString(broken));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    GradientFill gradient;
    gradient.stops = {GradientStop{0xFF00FF00u, 0}, GradientStop{0xFF00FF00u, 1}};

    const auto fill = [&](std::optional<GradientFill> g, std::optional<std::string> path, double aspect) {
        return test::settle(showcaseBackdropFill(std::move(g), std::move(path), aspect));
    };
    const auto fromPhoto = fill(gradient, photoPath, 1.0);
    ASSERT_TRUE(fromPhoto);
    EXPECT_EQ(fromPhoto->size(), QSize(1536, 1536));
    EXPECT_EQ(fromPhoto->pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(fromPhoto->pixelColor(1530, 1530), QColor(Qt::red));

    const auto fromGradient = fill(gradient, broken, 16.0 / 9);
    ASSERT_TRUE(fromGradient);
    EXPECT_EQ(fromGradient->size(), QSize(1536, 864));
    EXPECT_EQ(fromGradient->pixelColor(700, 400), QColor(Qt::green));

    EXPECT_FALSE(fill(std::nullopt, broken, 1.0));
    EXPECT_FALSE(fill(std::nullopt, std::nullopt, 1.0));
}

}  // namespace
}  // namespace vd
