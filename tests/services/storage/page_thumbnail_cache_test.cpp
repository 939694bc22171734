/*
 * Checks how the process-wide PageThumbnailCache accounts for bytes, evicts and notifies. The
 * cache is one shared instance, so the fixture empties it around each test and counts listener
 * calls in notified. Tests fill it with 4 MiB pictures, which makes the byte totals easy to
 * predict.
 */
#include "services/storage/page_thumbnail_cache.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

class PageThumbnailCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clearing notifies even an empty cache, so this must come before the listener is added or
        // notified would start at 1.
        cache.clear();
        subscription = cache.addListener([this] { ++notified; });
    }
    void TearDown() override { cache.clear(); }

    // 1024 x 1024 RGBA: 4 MiB.
    static QImage picture() { return QImage(1024, 1024, QImage::Format_RGBA8888_Premultiplied); }

    PageThumbnailCache& cache = PageThumbnailCache::instance();
    Subscription subscription;
    int notified = 0;
};

TEST_F(PageThumbnailCacheTest, ReleaseNotifiesOnlyWhenSomethingWent) {
    cache.put("a", picture());
    cache.put("b", picture());
    cache.releasePages({"x", "y"});
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(cache.size(), 2u);
    cache.releasePages({"a", "x", "b"});
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(cache.bytesHeld(), 0);
}

TEST_F(PageThumbnailCacheTest, ClearNotifiesEvenWhenEmpty) {
    cache.clear();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(cache.bytesHeld(), 0);
}

TEST_F(PageThumbnailCacheTest, EvictsTheLeastRecentlyUsedPagesWithinTheBudget) {
    for (int i = 0; i < 8; ++i) cache.put("p" + std::to_string(i), picture());
    EXPECT_EQ(cache.bytesHeld(), PageThumbnailCache::budgetBytes);
    ASSERT_TRUE(cache.find("p0"));  // p0 is now the most recent
    // Eight pictures of 4 MiB fill the 32 MiB budget exactly. The ninth pushes out p1, because the
    // find above moved p0 to the recent end.
    cache.put("p8", picture());
    EXPECT_EQ(cache.bytesHeld(), PageThumbnailCache::budgetBytes);
    EXPECT_TRUE(cache.find("p0"));
    EXPECT_FALSE(cache.find("p1"));
    EXPECT_EQ(notified, 1);
    // A picture over the whole budget is not kept.
    cache.put("huge", QImage(4097, 2048, QImage::Format_RGBA8888_Premultiplied));
    EXPECT_FALSE(cache.find("huge"));
}

}  // namespace
}  // namespace vd
