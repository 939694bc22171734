// The wells' and thumbnails' previews: a card built again while playing shares the kept preview
// instead of decoding its picture again; a file written again, or pushed out by newer ones, is read
// again.
#include "ui/showcase/screen_source/showcase_picture_previews.h"

#include "support/settle_task.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

namespace vd {
namespace {

// Saving under a name that already exists replaces that file, which the first test uses to change
// a picture behind a kept preview. A failed save fails the test, but the path is still returned.
QString pictureAt(const QTemporaryDir& dir, const QString& name, QColor colour, int width = 400) {
    const QString path = dir.filePath(name);
    QImage picture(width, 300, QImage::Format_RGB32);
    picture.fill(colour);
    EXPECT_TRUE(picture.save(path));
    return path;
}

TEST(ShowcasePicturePreviewsTest, AsksForAKeptFileShareOneDecodeUntilTheFileChanges) {
    QTemporaryDir dir;
    ShowcasePicturePreviews previews;
    const std::string path = pictureAt(dir, QStringLiteral("shot.png"), Qt::red).toStdString();
    Task<QImage> first = previews.at(path, 192);
    // Asked before the first decode has been settled, so it has to join that decode. Equal cache
    // keys prove the sharing: two separate decodes of one file would have equal pixels but
    // different keys.
    Task<QImage> meanwhile = previews.at(path, 192);
    EXPECT_FALSE(first.isReady()) << "decoded on the calling thread";
    const QImage decoded = test::settle(first);
    ASSERT_EQ(decoded.width(), 192);
    EXPECT_EQ(test::settle(meanwhile).cacheKey(), decoded.cacheKey());
    Task<QImage> again = previews.at(path, 192);
    EXPECT_TRUE(again.isReady()) << "a kept preview is decoded again";
    EXPECT_EQ(test::settle(again).cacheKey(), decoded.cacheKey());
    // The width is part of what is kept: a preview at 192 does not answer an ask at 96.
    EXPECT_NE(test::settle(previews.at(path, 96)).cacheKey(), decoded.cacheKey());

    // Same path, new content: blue instead of red, 500 wide instead of 400. The next ask has to
    // miss the kept preview although path and width match.
    pictureAt(dir, QStringLiteral("shot.png"), Qt::blue, 500);
    Task<QImage> rewritten = previews.at(path, 192);
    EXPECT_FALSE(rewritten.isReady());
    EXPECT_EQ(test::settle(rewritten).pixelColor(10, 10), QColor(Qt::blue));

    EXPECT_TRUE(test::settle(previews.at(dir.path().toStdString(), 192)).isNull());  // a folder
    // A missing file still finishes its task, with a null image.
    EXPECT_TRUE(test::settle(previews.at(dir.filePath("gone.png").toStdString(), 192)).isNull());
}

TEST(ShowcasePicturePreviewsTest, KeepsOnlyTheNewestFiles) {
    QTemporaryDir dir;
    ShowcasePicturePreviews previews;
    std::vector<std::string> paths;
    // The `<=` writes kMostKept + 1 files, one more than fits. Settling each preview before asking
    // for the next makes p0.png the oldest, so it is the one pushed out.
    for (std::size_t i = 0; i <= ShowcasePicturePreviews::kMostKept; ++i) {
        paths.push_back(pictureAt(dir, QStringLiteral("p%1.png").arg(i), Qt::green, 64).toStdString());
        test::settle(previews.at(paths.back(), 32));
    }
    EXPECT_TRUE(previews.at(paths.back(), 32).isReady());
    EXPECT_FALSE(previews.at(paths.front(), 32).isReady()) << "the oldest is kept past the cap";
}

}  // namespace
}  // namespace vd
