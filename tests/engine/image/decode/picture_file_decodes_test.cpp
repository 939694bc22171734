// Picture files decoded for the box they cover: at the size drawn there and cropped to its aspect,
// never above their stored size; links to one file and callers at once share one decode, a file
// written again decodes again, and one that does not decode is logged once until it changes.
#include "engine/image/decode/picture_file_decodes.h"

#include "framework/logging/log_capture.h"
#include "support/settle_task.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace vd {
namespace {

// Blue with a red centre square a fifth of the shorter side.
void writePicture(const QString& path, QSize size, const char* format = nullptr, QColor centre = Qt::red) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // For 300 x 100 the square is 20 wide, for 4000 x 2000 it is 400.
    const int side = std::min(size.width(), size.height()) / 5;
    // The painter is a temporary that ends with this statement, so the picture is finished before
    // it is saved.
    QPainter(&picture).fillRect(QRect(0, 0, side, side).translated(QRect(QPoint(), size).center() -
                                                                     QPoint(side / 2, side / 2)),
                                centre);
    // A failed ASSERT returns from this helper only; the calling test carries on and meets the
    // missing file later.
    ASSERT_TRUE(picture.save(path, format));
}

// Leaves room for JPEG loss and smoothing when scaled, while red and blue, 255 apart in two
// channels, can never pass for each other.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

TEST(PictureFileDecodes, DecodeAtTheSizeDrawnCroppedToTheBoxNeverLarger) {
    QTemporaryDir folder;
    const QString large = folder.filePath("large.jpg");
    const QString small = folder.filePath("small.png");
    writePicture(large, {4000, 2000}, "JPG");
    writePicture(small, {300, 100});
    struct Case {
        QString path;
        QSize box;
        QSize decoded;
    };
    // The large picture has pixels to spare and comes out at the box's size. The small one, 300 x
    // 100, is only cropped: a square box leaves 100 x 100, and 1536 x 864 (16:9) leaves 100 x 16 /
    // 9 = 177.8, rounded to 178, by 100.
    const Case cases[] = {
        {large, {512, 512}, {512, 512}},
        {large, {1600, 900}, {1600, 900}},
        {small, {1024, 1024}, {100, 100}},
        {small, {1536, 864}, {178, 100}},
    };
    PictureFileDecodes decodes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " over " + std::to_string(c.box.width()));
        const ImagePtr picture = test::settle(decodes.cover(c.path.toStdString(), c.box));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size(), c.decoded);
        // Red in the middle shows that the crop is taken around the centre, and blue in the corner
        // that it reaches beyond the red square.
        EXPECT_TRUE(near(picture->pixelColor(picture->width() / 2, picture->height() / 2), Qt::red));
        EXPECT_TRUE(near(picture->pixelColor(1, 1), Qt::blue));
    }
}

TEST(PictureFileDecodes, LinksAndCallersAtOnceShareOneDecodeAndAChangedFileDecodesAgain) {
    QTemporaryDir folder;
    const std::string file = folder.filePath("picture.png").toStdString();
    const std::string link = folder.filePath("link.png").toStdString();
    writePicture(QString::fromStdString(file), {640, 480});
    ASSERT_TRUE(QFile::link(QString::fromStdString(file), QString::fromStdString(link)));
    PictureFileDecodes decodes;
    const QSize box(64, 64);

    // Both calls are made before either task is settled, so the second one joins a decode that has
    // not been collected yet. The count of 1 shows that the link leads to the same entry as the
    // file.
    Task<ImagePtr> first = decodes.cover(file, box);
    Task<ImagePtr> second = decodes.cover(link, box);
    EXPECT_EQ(decodes.sharedCount(), 1u);
    ImagePtr one = test::settle(first);
    ImagePtr two = test::settle(second);
    ASSERT_TRUE(one);
    // Compares pointers: both callers hold the same image, not two equal ones.
    EXPECT_EQ(one, two);
    EXPECT_EQ(test::settle(decodes.cover(link, box)), one) << "held, it is shared";
    // The box is part of what is shared: another size of the same file gets a picture of its own.
    const ImagePtr larger = test::settle(decodes.cover(file, {128, 128}));
    EXPECT_NE(larger, one);
    EXPECT_EQ(larger->size(), QSize(128, 128));

    // The old picture is still held at this point, so the path and box alone must not be enough to
    // find it again. The change has to be noticed through the link as well.
    writePicture(QString::fromStdString(file), {320, 240}, nullptr, Qt::green);
    const ImagePtr changed = test::settle(decodes.cover(link, box));
    ASSERT_TRUE(changed);
    EXPECT_NE(changed, one);
    EXPECT_TRUE(near(changed->pixelColor(32, 32), Qt::green));
    // These are the last holders of the first picture. The count drops to 2 once they let go, so
    // the decodes do not keep pictures alive themselves.
    one.reset();
    two.reset();
    EXPECT_EQ(decodes.sharedCount(), 2u) << "the larger and the changed picture are still held";
}

TEST(PictureFileDecodes, AFileThatDoesNotDecodeIsLoggedOnceAndTriedAgainOnceChanged) {
    QTemporaryDir folder;
    const QString path = folder.filePath("broken.png");
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The bytes start like a PNG signature and then go wrong, so the file exists and can be read
    // but does not decode.
    broken.write("\x89PNG not really");
    broken.close();
    PictureFileDecodes decodes;
    // Has to be in place before the first decode, whose line is the one counted.
    LogCapture log;
    // A failed decode settles to a null picture and does not throw, so callers have to test for
    // it.
    EXPECT_FALSE(test::settle(decodes.cover(path.toStdString(), {64, 64})));
    EXPECT_FALSE(test::settle(decodes.cover(path.toStdString(), {64, 64})));
    // Taken before the missing file and the folder are tried, so the count covers the broken file
    // alone.
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("picture file not drawn") != std::string::npos; }),
              1);
    // A good picture at the same path: the remembered failure must hold only for the file as it
    // was.
    writePicture(path, {64, 64});
    EXPECT_TRUE(test::settle(decodes.cover(path.toStdString(), {64, 64})));
    EXPECT_FALSE(test::settle(decodes.cover(folder.filePath("gone.png").toStdString(), {64, 64})));
    EXPECT_FALSE(test::settle(decodes.cover(folder.path().toStdString(), {64, 64}))) << "a folder";
}

}  // namespace
}  // namespace vd
