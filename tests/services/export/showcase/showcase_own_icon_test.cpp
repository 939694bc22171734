// The own icon: the picture's centred square at the asked size, none for a missing or broken
// file.
#include "services/export/showcase/showcase_own_icon.h"

#include "support/settle_task.h"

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

    const auto load = [](const QString& path) { return test::settle(loadShowcaseOwnIcon(path, 64)); };
    const std::optional<QImage> icon = load(dir.filePath("wide.png"));
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->size(), QSize(64, 64));
    for (const QPoint p : {QPoint(0, 0), QPoint(63, 63), QPoint(32, 10)}) EXPECT_EQ(icon->pixel(p), qRgb(0, 0, 255));

    EXPECT_EQ(load(dir.filePath("none.png")), std::nullopt);
    QFile broken(dir.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x89PNG not really");
    broken.close();
    EXPECT_EQ(load(dir.filePath("broken.png")), std::nullopt);
}

}  // namespace
}  // namespace vd
