// The generated textures: frost noise built once and the same on every start, and lens bodies
// quantised to 512 pixels with the six last used kept.
#include "engine/image/textures/frost_noise_texture.h"
#include "engine/image/textures/magnifier_lens_body_cache.h"

#include "support/settle_task.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Checks two process-wide sources of generated images: the noise, built on request and shared by
// its callers, and the lens bodies, found by a spec of size and level. The lens test first checks
// how a lens maps to a spec, then that equal specs share an image and that a seventh body pushes
// out the oldest.
TEST(FrostNoise, BuiltOnceWithBlueZeroAndOpaqueTheSameEveryTime) {
    FrostNoiseTexture& noise = FrostNoiseTexture::instance();
    Task<std::shared_ptr<const QImage>> first = noise.ensure();
    Task<std::shared_ptr<const QImage>> second = noise.ensure();
    const std::shared_ptr<const QImage> a = test::settle(first);
    const std::shared_ptr<const QImage> b = test::settle(second);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b) << "the second caller shares the first build";
    EXPECT_EQ(noise.image(), a);
    ASSERT_EQ(a->size(), QSize(256, 256));
    bool blueZeroOpaque = true;
    for (int y = 0; y < 256; ++y) {
        const uchar* row = a->constScanLine(y);
        for (int x = 0; x < 256; ++x) blueZeroOpaque &= row[x * 4 + 2] == 0 && row[x * 4 + 3] == 255;
    }
    EXPECT_TRUE(blueZeroOpaque);
    // Calls build directly, past the shared instance, so equal bytes show that the content repeats
    // and not just that the pointer is shared.
    const QImage again = FrostNoiseTexture::build();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(again.constBits()), again.sizeInBytes()),
              QByteArray(reinterpret_cast<const char*>(a->constBits()), a->sizeInBytes()));
}

TEST(LensBodies, QuantisedSizesRoundingAndTheSixLastUsed) {
    struct Case {
        QRectF lens;
        ShapeType shape;
        double radius;
        QSize size;
        int level;
    };
    // The longer side becomes 512 and the other follows: 10 by 1000 would be about 5 wide and
    // comes out as 16. The level scales the radius alike: 25 of 100 is 64 of 256, and 500 stops at
    // 256. An ellipse has level 0 whatever its radius.
    const Case cases[] = {
        {{0, 0, 300, 150}, ShapeType::rectangle, 0, {512, 256}, 0},
        {{0, 0, 10, 1000}, ShapeType::rectangle, 0, {16, 512}, 0},
        {{0, 0, 200, 100}, ShapeType::rectangle, 25, {512, 256}, 64},
        {{0, 0, 200, 100}, ShapeType::ellipse, 25, {512, 256}, 0},
        {{0, 0, 200, 100}, ShapeType::rectangle, 500, {512, 256}, 256},
    };
    for (const Case& c : cases) {
        const auto spec = MagnifierLensBodyCache::bodySpecFor(c.lens, c.shape, c.radius);
        ASSERT_TRUE(spec);
        EXPECT_EQ(spec->size, c.size) << c.lens.width() << "x" << c.lens.height();
        EXPECT_EQ(spec->level, c.level) << c.lens.width() << "x" << c.lens.height();
    }
    EXPECT_FALSE(MagnifierLensBodyCache::bodySpecFor(QRectF(), ShapeType::rectangle, 0));

    MagnifierLensBodyCache& cache = MagnifierLensBodyCache::instance();
    // The instance outlives a test, so the count of six below holds only from an empty cache.
    cache.clear();
    const auto degenerate = cache.obtain(QRectF(), ShapeType::rectangle, 0);
    EXPECT_EQ(degenerate->size(), QSize(16, 16));
    // Lenses of the same proportions share one body whatever their size.
    const auto body = cache.obtain(QRectF(0, 0, 200, 100), ShapeType::rectangle, 25);
    EXPECT_EQ(cache.obtain(QRectF(0, 0, 400, 200), ShapeType::rectangle, 50), body);
    EXPECT_EQ(qAlpha(body->pixel(256, 128)), 255);
    EXPECT_EQ(qAlpha(body->pixel(1, 1)), 0) << "the corner of a rounded lens is outside its body";
    // Five ellipses of different proportions join the degenerate body and the rounded one, making
    // seven. The degenerate one was asked for first and not since, so it is the one dropped.
    for (int i = 1; i <= 5; ++i) cache.obtain(QRectF(0, 0, 100, 10.0 * i), ShapeType::ellipse, 0);
    EXPECT_EQ(cache.size(), 6u);
    EXPECT_NE(cache.obtain(QRectF(), ShapeType::rectangle, 0), degenerate) << "the least recently used went";
    cache.clear();
}

}  // namespace
}  // namespace vd
