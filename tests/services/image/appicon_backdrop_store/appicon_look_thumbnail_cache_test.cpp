// The AppIcon look thumbnails are released per owner without touching an owner whose id only
// begins the same; the preview raster forgets everything on clear.
#include "engine/image/appicon_look_thumbnail_cache/appicon_look_thumbnail_cache.h"
#include "engine/image/appicon_preview_raster/appicon_preview_raster.h"

#include <QImage>

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(AppIconLookThumbnails, ReleasingAnOwnerKeepsAnOwnerWhoseIdOnlyBeginsTheSame) {
    AppIconLookThumbnailCache& cache = AppIconLookThumbnailCache::instance();
    cache.put(AppIconLookThumbnailCache::keyFor("s1", "look"), {QImage(2, 2, QImage::Format_ARGB32)});
    cache.put(AppIconLookThumbnailCache::keyFor("s10", "look"), {QImage(2, 2, QImage::Format_ARGB32)});
    int notices = 0;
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
    AppIconPreviewRaster::instance().clear();
    EXPECT_FALSE(AppIconPreviewRaster::instance().current());
}

}  // namespace
}  // namespace vd
