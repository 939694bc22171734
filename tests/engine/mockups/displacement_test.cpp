#include "framework/canvas/canvas.h"
#include "layers/smart_object/smart_object_layer.h"
#include "engine/mockups/displacement_map_cache.h"
#include "engine/mockups/displacement_renderer.h"
#include "engine/mockups/mockup_displace_shader.h"

#include "support/settle_task.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <gtest/gtest.h>

#include <deque>

namespace vd {
namespace {

// Decodes only when the test lets it: each decode waits for its own promise.
struct HeldDecodes {
    std::deque<std::shared_ptr<QPromise<ImagePtr>>> pending;
    int started = 0;

    DisplacementMapCache::Decoder decoder() {
        return [this](QByteArray) -> Task<ImagePtr> { return wait(this); };
    }
    static Task<ImagePtr> wait(HeldDecodes* self) {
        auto promise = std::make_shared<QPromise<ImagePtr>>();
        promise->start();
        self->pending.push_back(promise);
        ++self->started;
        QFuture<ImagePtr> future = promise->future();
        ImagePtr image = co_await future;
        co_return image;
    }
    void land(size_t i) {
        auto image = std::make_shared<const QImage>(2, 2, QImage::Format_RGBA8888_Premultiplied);
        pending[i]->addResult(image);
        pending[i]->finish();
    }
};

DisplacementSpec spec(const char* bytes) {
    return DisplacementSpec(std::make_shared<const QByteArray>(bytes), QRectF(0, 0, 10, 10), 4);
}

TEST(DisplacementMapCache, SharesDecodesAndDropsOvertakenOnes) {
    HeldDecodes held;
    DisplacementMapCache cache(held.decoder());
    const DisplacementSpec a = spec("a");
    Task<ImagePtr> first = cache.ensure("layer", a);
    Task<ImagePtr> second = cache.ensure("layer", a);
    EXPECT_EQ(held.started, 1) << "two ensures share one decode";
    held.land(0);
    const ImagePtr image = test::settle(first);
    ASSERT_TRUE(image);
    EXPECT_EQ(test::settle(second), image);
    EXPECT_EQ(cache.peek("layer", a), image);
    // Equal contents in another buffer miss.
    EXPECT_FALSE(cache.peek("layer", spec("a")));

    // A then B: A landing late is discarded, B is the entry.
    const DisplacementSpec older = spec("A"), newer = spec("B");
    Task<ImagePtr> taskA = cache.ensure("other", older);
    Task<ImagePtr> taskB = cache.ensure("other", newer);
    held.land(2);
    held.land(1);
    EXPECT_FALSE(test::settle(taskA));
    EXPECT_TRUE(test::settle(taskB));
    EXPECT_TRUE(cache.peek("other", newer));
    EXPECT_FALSE(cache.peek("other", older));
}

TEST(DisplacementMapCache, RemoveAndClearMidDecodeLeaveNoEntry) {
    HeldDecodes held;
    DisplacementMapCache cache(held.decoder());
    const DisplacementSpec a = spec("a");
    Task<ImagePtr> removed = cache.ensure("layer", a);
    cache.remove("layer");
    held.land(0);
    EXPECT_FALSE(test::settle(removed));
    EXPECT_FALSE(cache.peek("layer", a));

    Task<ImagePtr> cleared = cache.ensure("layer", a);
    cache.clear();
    held.land(1);
    EXPECT_FALSE(test::settle(cleared));
    EXPECT_FALSE(cache.peek("layer", a));
}

TEST(DisplacementMapCache, ABufferThatDoesNotDecodeIsNotTriedAgain) {
    int decodes = 0;
    DisplacementMapCache cache([&decodes](QByteArray) -> Task<ImagePtr> {
        ++decodes;
        throw ImageDecodeError("not a picture");
    });
    const DisplacementSpec bad = spec("x");
    Task<ImagePtr> once = cache.ensure("layer", bad);
    EXPECT_FALSE(test::settle(once));
    Task<ImagePtr> twice = cache.ensure("layer", bad);
    EXPECT_FALSE(test::settle(twice));
    EXPECT_EQ(decodes, 1);
}

TEST(MockupDisplaceShader, MovesPixelsInsideTheRectangleByTheMap) {
    MockupDisplaceShader& shader = MockupDisplaceShader::instance();
    shader.ensureReady();
    ASSERT_TRUE(shader.isReady());
    // A source black left of column 10 and white from it; a map that points 4 pixels right.
    QImage source(20, 10, QImage::Format_RGBA8888_Premultiplied);
    source.fill(Qt::white);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) source.setPixelColor(x, y, Qt::black);
    QImage map(4, 4, QImage::Format_RGBA8888_Premultiplied);
    map.fill(QColor(255, 128, 0));
    const QImage displaced = shader.render(source, map, QRectF(0, 0, 20, 5), 2);
    ASSERT_EQ(displaced.size(), source.size());
    // Rows inside the rectangle read 2 pixels to the right: the edge moves left by 2.
    EXPECT_GT(qRed(displaced.pixel(8, 2)), 200);
    EXPECT_LT(qRed(displaced.pixel(6, 2)), 50);
    // Rows outside are copied.
    EXPECT_LT(qRed(displaced.pixel(8, 8)), 50);
    EXPECT_TRUE(shader.render(source, map, QRectF(5, 0, 0, 5), 2).isNull());
}

// A smart object over bounds displaced by a map of one colour (red and green are the offsets,
// 128 none) laid over rect at strength.
std::shared_ptr<const SmartObjectLayer> displacedLayer(const std::string& id, const QRectF& bounds, QColor map,
                                                       const QRectF& rect, double strength) {
    QImage mapPicture(8, 8, QImage::Format_RGB32);
    mapPicture.fill(map);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    mapPicture.save(&buffer, "PNG");
    LayerCommon common;
    common.id = id;
    common.bounds = bounds;
    SmartObjectFields fields;
    fields.displacement = DisplacementSpec(std::make_shared<const QByteArray>(png), rect, strength);
    return std::make_shared<const SmartObjectLayer>(common, fields);
}

// A smart object displaced onto a map that points 6 units right: before the map lands it paints
// plain; once warmed, its black-and-white edge moves, and only inside the map's rectangle.
TEST(DisplacementRenderer, PaintsTheBodyDisplacedOnceTheMapIsDecoded) {
    const auto layer = displacedLayer("mockup", QRectF(0, 0, 40, 20), QColor(255, 128, 0), QRectF(0, 0, 40, 10), 3);
    const DisplacementRenderer::BodyPainter body = [](Canvas& canvas) {
        canvas.drawRect(QRectF(0, 0, 20, 20), Paint::fill(0xFF000000u));
        canvas.drawRect(QRectF(20, 0, 20, 20), Paint::fill(0xFFFFFFFFu));
    };
    auto paint = [&] {
        QImage target(40, 20, QImage::Format_RGBA8888_Premultiplied);
        target.fill(0);
        Canvas canvas(target);
        DisplacementRenderer::paint(canvas, *layer, body);
        return target;
    };
    DisplacementRenderer::clear();
    const QImage plain = paint();
    EXPECT_LT(qRed(plain.pixel(17, 5)), 50);
    Task<void> warming = DisplacementRenderer::warm(layer);
    test::settle(warming);
    EXPECT_NE(DisplacementRenderer::tag(*layer).find("|dm=1"), std::string::npos);
    const QImage displaced = paint();
    if (const QString keep = qEnvironmentVariable("VD_KEEP_RENDER"); !keep.isEmpty())
        displaced.scaled(400, 200).save(keep + "/displaced_smart_object.png");
    EXPECT_GT(qRed(displaced.pixel(17, 5)), 200) << "inside the rectangle the white edge moved left";
    EXPECT_LT(qRed(displaced.pixel(17, 15)), 50) << "below it the body is as painted";
    DisplacementRenderer::remove("mockup");
    EXPECT_NE(DisplacementRenderer::tag(*layer).find("|dm=0"), std::string::npos);
}

// The same layer value painted over a body that changed (a smart object's content landing, say)
// is displaced anew: the kept picture belongs to the body it was made from, not to the layer.
TEST(DisplacementRenderer, ABodyThatChangesUnderTheSameLayerIsDisplacedAnew) {
    const auto layer = displacedLayer("changing", QRectF(0, 0, 20, 20), QColor(128, 128, 0), QRectF(0, 0, 20, 20), 2);
    DisplacementRenderer::clear();
    Task<void> warming = DisplacementRenderer::warm(layer);
    test::settle(warming);
    auto paintIn = [&](QRgb colour) {
        QImage target(20, 20, QImage::Format_RGBA8888_Premultiplied);
        target.fill(0);
        Canvas canvas(target);
        DisplacementRenderer::paint(canvas, *layer,
                                    [colour](Canvas& c) { c.drawRect(QRectF(0, 0, 20, 20), Paint::fill(colour)); });
        return target.pixelColor(10, 10);
    };
    EXPECT_GT(paintIn(0xFFFF0000u).red(), 200);
    const QColor second = paintIn(0xFF0000FFu);
    EXPECT_GT(second.blue(), 200) << "the red body's picture was served for the blue one";
    EXPECT_LT(second.red(), 50);
    DisplacementRenderer::remove("changing");
}

}  // namespace
}  // namespace vd
