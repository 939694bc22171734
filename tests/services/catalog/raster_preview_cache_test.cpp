#include "services/catalog/raster_preview_cache.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(RasterPreviewCacheClear, ForgetsPicturesAndPendingKeysAndAlwaysNotifies) {
    RasterPreviewCache cache;
    int heard = 0;
    const Subscription listening = cache.addListener([&] { ++heard; });
    cache.clear();
    EXPECT_EQ(heard, 1);
    cache.markPending("a");
    cache.put("b", QImage(2, 2, QImage::Format_ARGB32_Premultiplied));
    EXPECT_TRUE(cache.isPending("a"));
    EXPECT_TRUE(cache.image("b"));
    cache.clear();
    EXPECT_EQ(heard, 4);
    EXPECT_FALSE(cache.isPending("a"));
    EXPECT_FALSE(cache.image("b"));
}

}  // namespace
}  // namespace vd
