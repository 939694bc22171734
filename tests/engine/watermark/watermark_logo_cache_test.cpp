// The logo cache: the newest bytes win over decodes still running, and bad bytes decode to
// none.
#include "engine/watermark/watermark_logo_cache.h"

#include "support/settle_task.h"

#include <QBuffer>
#include <QEventLoop>
#include <QImage>

#include <gtest/gtest.h>

namespace vd {
namespace {

QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(WatermarkLogoCacheTest, TheLatestBytesWin) {
    WatermarkLogoCache& cache = WatermarkLogoCache::instance();
    cache.clear();
    int notified = 0;
    const auto subscription = cache.addListener([&] { ++notified; });
    cache.putBytes("logo", png(10, 5));
    cache.putBytes("logo", png(20, 8));
    const std::optional<QImage> image = test::settle(cache.ensure("logo"));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(20, 8));
    // Let the decode started by the first putBytes land: it must not replace the image.
    QEventLoop events;
    for (int i = 0; i < 50; ++i) events.processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(cache.image("logo")->size(), QSize(20, 8));
    EXPECT_EQ(cache.storedBytes("logo"), png(20, 8));
    EXPECT_GE(notified, 2);

    cache.putBytes("bad", QByteArray("not a picture"));
    EXPECT_EQ(test::settle(cache.ensure("bad")), std::nullopt);
    EXPECT_EQ(test::settle(cache.ensure("unknown")), std::nullopt);
    cache.clear();
    EXPECT_EQ(cache.storedBytes("logo"), std::nullopt);
}

}  // namespace
}  // namespace vd
