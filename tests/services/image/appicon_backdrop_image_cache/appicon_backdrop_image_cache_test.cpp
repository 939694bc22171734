// The process's backdrop picture cache: one decode per path however many ask, a failure remembered
// until the cache is cleared, and waiters that see the picture when their wait ends.
#include "services/image/appicon_backdrop_image_cache/appicon_backdrop_image_cache.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(AppIconBackdropImageCacheTest, WaitersShareOneDecodeAndFailuresWaitForAClear) {
    QTemporaryDir dir;
    const std::string picture = dir.filePath(QStringLiteral("wall.png")).toStdString();
    QImage solid(40, 30, QImage::Format_RGB32);
    solid.fill(QColor(10, 200, 30));
    ASSERT_TRUE(solid.save(QString::fromStdString(picture)));
    const std::string broken = dir.filePath(QStringLiteral("broken.png")).toStdString();
    QFile bad(QString::fromStdString(broken));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no picture here");
    bad.close();

    AppIconBackdropImageCache cache;
    int told = 0;
    Subscription listening = cache.addListener([&told] { ++told; });
    EXPECT_FALSE(cache.picture(picture));
    cache.requestLoad(picture);  // the painters' way: ask and go on
    // A second asker waits for the decode already running.
    QCoro::waitFor(cache.load(picture));
    ASSERT_TRUE(cache.picture(picture));
    EXPECT_EQ(cache.picture(picture)->size(), QSize(40, 30));
    EXPECT_EQ(cache.picture(picture)->pixelColor(5, 5), QColor(10, 200, 30));
    EXPECT_EQ(told, 1) << "one decode, one notice";

    QCoro::waitFor(cache.load(broken));
    EXPECT_TRUE(cache.hasFailed(broken));
    EXPECT_EQ(told, 2);
    QCoro::waitFor(cache.load(broken));
    EXPECT_EQ(told, 2) << "a failed path is not tried again";
    QCoro::waitFor(cache.load(dir.filePath(QStringLiteral("missing.png")).toStdString()));
    EXPECT_EQ(told, 3);

    cache.clear();
    EXPECT_FALSE(cache.picture(picture));
    EXPECT_FALSE(cache.hasFailed(broken));
    QCoro::waitFor(cache.load(broken));
    EXPECT_EQ(told, 4) << "tried again after the clear";
}

}  // namespace
}  // namespace vd
