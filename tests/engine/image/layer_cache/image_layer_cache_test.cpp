// The image layer cache: one decode per distinct content, a handle per layer, and no stale
// results stored after a newer request, a put, a removal or a clear.
#include "engine/image/layer_cache/image_layer_cache.h"

#include "support/image_bytes.h"
#include "support/settle_task.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

namespace vd {
namespace {

QByteArray png(QColor colour, QSize size = QSize(8, 6)) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return test::pngOf(image);
}

// Counts the decodes the cache starts.
class CountingCache : public ::testing::Test {
  protected:
    int _decodes = 0;
    ImageLayerCache _cache{[this](QByteArray bytes, double drawnScale) {
        ++_decodes;
        return decodeImageSrgb(std::move(bytes), DecodeOptions{.drawnScale = drawnScale});
    }};
    int _notifications = 0;
    Subscription _listening = _cache.addListener([this] { ++_notifications; });
};

TEST_F(CountingCache, EqualBytesDecodeOnceAndRemovingOneLayerKeepsTheOther) {
    const QByteArray red = png(Qt::red);
    // A copy with its own storage: equal content, not the same array.
    const QByteArray redCopy(red.constData(), red.size());
    Task<ImagePtr> first = _cache.decodeAndCache("a", red);
    Task<ImagePtr> second = _cache.decodeAndCache("b", redCopy);
    const ImagePtr a = test::settle(first);
    const ImagePtr b = test::settle(second);
    EXPECT_EQ(_decodes, 1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a, b);
    // A third layer with the same bytes borrows the cached picture without decoding.
    EXPECT_EQ(test::settle(_cache.decodeAndCache("c", red)), a);
    EXPECT_EQ(_decodes, 1);
    _cache.remove("a");
    EXPECT_FALSE(_cache.contains("a"));
    ASSERT_TRUE(_cache.get("b"));
    EXPECT_EQ(_cache.get("b")->pixel(0, 0), QColor(Qt::red).rgba());
    EXPECT_TRUE(_cache.holdsBytes("b", red));
}

TEST_F(CountingCache, APictureDrawnSmallDecodesSmallAndAgainOnceDrawnLarger) {
    const QByteArray large = png(Qt::red, QSize(400, 300));
    ASSERT_TRUE(test::settle(_cache.decodeAndCache("a", large, 0.1)));
    const LayerPicture small = _cache.picture("a");
    EXPECT_EQ(small.image->size(), QSize(40, 30));
    EXPECT_EQ(small.stored, QSize(400, 300));
    EXPECT_EQ(small.inPicture(QRectF(100, 100, 200, 100)), QRectF(10, 10, 20, 10));
    // Drawn smaller still, the picture held serves; drawn larger, it decodes again.
    EXPECT_EQ(_cache.request("a", large, 0.05), small.image);
    EXPECT_EQ(_decodes, 1);
    EXPECT_TRUE(_cache.holdsBytes("a", large, 0.1));
    EXPECT_FALSE(_cache.holdsBytes("a", large, 0.5));
    _cache.request("a", large, 0.5);
    _cache.request("a", large, 0.5);
    EXPECT_EQ(_decodes, 2) << "one decode for the larger size, however often it is asked";
    ASSERT_TRUE(test::settle(_cache.decodeAndCache("a", large, 2)));
    EXPECT_EQ(_cache.get("a")->size(), QSize(400, 300));
    EXPECT_EQ(_cache.picture("a").stored, QSize(400, 300));
    // Another layer of the same bytes drawn small borrows the whole picture.
    const int decodes = _decodes;
    EXPECT_EQ(test::settle(_cache.decodeAndCache("b", large, 0.1)), _cache.get("a"));
    EXPECT_EQ(_decodes, decodes);
}

TEST_F(CountingCache, SupersededPutOrClearedDecodesStoreNothing) {
    // A newer request for the layer wins over an older one still running.
    Task<ImagePtr> older = _cache.decodeAndCache("layer", png(Qt::red));
    Task<ImagePtr> newer = _cache.decodeAndCache("layer", png(Qt::green));
    EXPECT_EQ(test::settle(older), nullptr);
    ASSERT_TRUE(test::settle(newer));
    EXPECT_EQ(_cache.get("layer")->pixel(0, 0), QColor(Qt::green).rgba());

    // A put while a decode runs keeps the put picture.
    auto own = std::make_shared<const QImage>(QImage(2, 2, QImage::Format_ARGB32));
    Task<ImagePtr> beaten = _cache.decodeAndCache("put", png(Qt::blue));
    _cache.put("put", own);
    EXPECT_EQ(test::settle(beaten), nullptr);
    EXPECT_EQ(_cache.get("put"), own);

    // A clear while decodes run: none of them stores anything.
    Task<ImagePtr> x = _cache.decodeAndCache("x", png(Qt::yellow));
    Task<ImagePtr> y = _cache.decodeAndCache("y", png(Qt::cyan));
    _cache.clear();
    EXPECT_EQ(test::settle(x), nullptr);
    EXPECT_EQ(test::settle(y), nullptr);
    EXPECT_FALSE(_cache.contains("x"));
    EXPECT_FALSE(_cache.contains("y"));
    EXPECT_FALSE(_cache.contains("layer"));
}

// Two warms of one layer with the same bytes (two flattens of a page at once) share one decode.
// Whichever resumes first must find the picture stored before its caller paints: a smart object
// baked by that caller would otherwise keep an empty raster for good.
TEST_F(CountingCache, AWarmOvertakenByOneForTheSameBytesFindsThePictureStored) {
    const QByteArray red = png(Qt::red);
    bool storedWhenResumed = false;
    Task<void> first = [](ImageLayerCache& cache, QByteArray bytes, bool& stored) -> Task<void> {
        Task<ImagePtr> decoding = cache.decodeAndCache("layer", bytes);
        co_await decoding;
        stored = cache.holdsBytes("layer", bytes);
    }(_cache, red, storedWhenResumed);
    Task<ImagePtr> second = _cache.decodeAndCache("layer", red);
    test::settle(first);
    test::settle(second);
    EXPECT_TRUE(storedWhenResumed);
    EXPECT_EQ(_decodes, 1);
}

TEST_F(CountingCache, UndecodableBytesLeaveTheLayerEmptyAndAreNotRetriedEachFrame) {
    EXPECT_EQ(test::settle(_cache.decodeAndCache("bad", "not a picture")), nullptr);
    EXPECT_FALSE(_cache.contains("bad"));
    const int decodes = _decodes;
    EXPECT_EQ(_cache.request("bad", "not a picture"), nullptr);
    EXPECT_EQ(_decodes, decodes);
}

TEST_F(CountingCache, RequestNeverWaitsAndNotifiesWhenThePictureLands) {
    const QByteArray blue = png(Qt::blue);
    EXPECT_EQ(_cache.request("live", blue), nullptr);
    // Asking again every frame joins the running decode.
    EXPECT_EQ(_cache.request("live", blue), nullptr);
    QEventLoop loop;
    while (!_cache.contains("live")) loop.processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(_decodes, 1);
    EXPECT_GE(_notifications, 1);
    ASSERT_TRUE(_cache.request("live", blue));
    // New bytes for the layer keep the old picture on screen until theirs lands.
    const ImagePtr old = _cache.get("live");
    EXPECT_EQ(_cache.request("live", png(Qt::red)), old);
    // Theirs lands before the cache goes.
    while (_cache.get("live") == old) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace
}  // namespace vd
