// The own icon: the picture's centred square at the asked size, none for a missing or broken
// file.
#include "services/export/showcase/showcase_own_icon.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(ShowcaseOwnIconTest, CropsTheCentredSquareAndScalesIt) {
    QTemporaryDir dir;
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QPainter(&wide).fillRect(100, 0, 100, 100, Qt::blue);
    ASSERT_TRUE(wide.save(dir.filePath("wide.png")));

    const std::optional<QImage> icon = loadShowcaseOwnIcon(dir.filePath("wide.png"), 64);
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->size(), QSize(64, 64));
    for (const QPoint p : {QPoint(0, 0), QPoint(63, 63), QPoint(32, 10)}) EXPECT_EQ(icon->pixel(p), qRgb(0, 0, 255));

    EXPECT_EQ(loadShowcaseOwnIcon(dir.filePath("none.png"), 64), std::nullopt);
    QFile broken(dir.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x89PNG not really");
    broken.close();
    EXPECT_EQ(loadShowcaseOwnIcon(dir.filePath("broken.png"), 64), std::nullopt);
}

}  // namespace
}  // namespace vd
