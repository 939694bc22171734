// The backdrop picture cache's failures wait for a clear, and the AppIcon look thumbnails are
// released per owner without touching an owner whose id only begins the same.
#include "services/image/appicon_look_thumbnail_cache/appicon_look_thumbnail_cache.h"
#include "services/image/appicon_preview_raster/appicon_preview_raster.h"
#include "services/studio_paint/appicon_backdrop_image_cache.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Checks failure memory in the backdrop cache, then per-owner release in the thumbnail cache and
// clearing of the preview raster. The first test loads a path before its picture exists and writes
// the picture afterwards, so only the remembered failure can explain why the second load still
// gives nothing. The second test works on process-wide instances, so it also empties them before
// it ends.
TEST(AppIconBackdropImages, AFailedPathIsRetriedOnlyAfterClear) {
    QTemporaryDir folder;
    const std::string path = (folder.path() + "/wall.png").toStdString();
    AppIconBackdropImageCache cache;
    QCoro::waitFor(cache.load(path));
    EXPECT_TRUE(cache.hasFailed(path));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    QCoro::waitFor(cache.load(path));
    EXPECT_FALSE(cache.picture(path)) << "a failed path is not tried again before a clear";
    cache.clear();
    EXPECT_FALSE(cache.hasFailed(path));
    QCoro::waitFor(cache.load(path));
    ASSERT_TRUE(cache.picture(path));
    EXPECT_EQ(cache.picture(path)->pixel(0, 0), QColor(Qt::magenta).rgb());
}

TEST(AppIconLookThumbnails, ReleasingAnOwnerKeepsAnOwnerWhoseIdOnlyBeginsTheSame) {
    AppIconLookThumbnailCache& cache = AppIconLookThumbnailCache::instance();
    cache.put(AppIconLookThumbnailCache::keyFor("s1", "look"), {QImage(2, 2, QImage::Format_ARGB32)});
    cache.put(AppIconLookThumbnailCache::keyFor("s10", "look"), {QImage(2, 2, QImage::Format_ARGB32)});
    int notices = 0;
    // The listener joins after both puts, so storing cannot affect the count. Releasing s1 makes
    // it 1, releasing it again finds nothing and adds none, and the first clear drops the
    // remaining s10 entry and makes it 2.
    const Subscription listening = cache.addListener([&notices] { ++notices; });
    cache.release("s1");
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(cache.thumbnails(AppIconLookThumbnailCache::keyFor("s1", "look")));
    EXPECT_TRUE(cache.thumbnails(AppIconLookThumbnailCache::keyFor("s10", "look")));
    cache.release("s1");
    EXPECT_EQ(notices, 1);
    cache.clear();
    EXPECT_TRUE(cache.empty());
    cache.clear();
    EXPECT_EQ(notices, 2) << "an empty cache has nothing to tell";

    AppIconPreviewRaster::instance().store(AppIconPreview{QImage(2, 2, QImage::Format_ARGB32), QSize(2, 2), 2, {}});
    // The preview stored just before makes this clear a real one; without it, the check below
    // would pass on a raster that never held anything.
    AppIconPreviewRaster::instance().clear();
    EXPECT_FALSE(AppIconPreviewRaster::instance().current());
}

}  // namespace
}  // namespace vd
