// The liquify bakes: one per layer, mesh and picture; the byte budget; a replaced picture.
#include "engine/liquify/liquify_image_cache.h"
#include "engine/liquify/liquify_mesh_painter.h"

#include "layers/liquify/liquify_mesh.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Bakes small one-colour pictures through shifted meshes and reads both pixels and the bake
// counter, which tells a cached answer from a fresh one. The cache is a process-wide instance, so
// the fixture empties it around each test and the counter is compared with a starting value.
// Eviction is tested apart from baking, by putting blank images straight in under made-up keys.
// The last test needs no cache and checks the vertex scaling by hand.
std::shared_ptr<const QImage> picture(QColor colour, int side = 32) {
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(colour);
    return std::make_shared<const QImage>(std::move(image));
}

// The identity mesh over the picture with every vertex moved right by `dx` source pixels.
LiquifyMesh shifted(int side, float dx) {
    const LiquifyMesh rest = LiquifyMesh::identity(QRectF(0, 0, side, side));
    std::vector<float> moved = rest.vertexRest();
    // Even entries are x and odd ones y, so the step of two moves the vertices sideways only.
    for (std::size_t i = 0; i < moved.size(); i += 2) moved[i] += dx;
    return rest.copyWith(std::nullopt, std::nullopt, moved);
}

class LiquifyCache : public ::testing::Test {
  protected:
    void SetUp() override { LiquifyImageCache::instance().clear(); }
    void TearDown() override { LiquifyImageCache::instance().clear(); }
    LiquifyImageCache& cache = LiquifyImageCache::instance();
};

TEST_F(LiquifyCache, TwoLookupsBakeOnceAndAReplacedPictureOrMovedVertexBakesAgain) {
    const auto red = picture(Qt::red);
    const LiquifyMesh mesh = shifted(32, 8);
    // The instance outlives each test, so only the difference from this count means anything.
    const std::int64_t before = cache.bakeCount();
    const auto first = cache.getEffectiveMeshSync("a", red, mesh);
    const auto second = cache.getEffectiveMeshSync("a", red, mesh);
    // Compares the pointers: the second lookup returns the very same image, not an equal one.
    EXPECT_EQ(first, second);
    EXPECT_EQ(cache.bakeCount(), before + 1);
    // The left 8 columns were pushed away: transparent now.
    EXPECT_EQ(first->pixelColor(2, 16).alpha(), 0);
    // The pixel at x = 20 comes from source column 12, still inside the red picture.
    EXPECT_EQ(first->pixelColor(20, 16), QColor(Qt::red));

    const auto blue = picture(Qt::blue);
    const auto replaced = cache.getEffectiveMeshSync("a", blue, mesh);
    EXPECT_EQ(replaced->pixelColor(20, 16), QColor(Qt::blue));
    static_cast<void>(cache.getEffectiveMeshSync("a", blue, shifted(32, 4)));
    static_cast<void>(cache.getEffectiveMeshSync("b", blue, shifted(32, 4)));
    // The four bakes are red, blue in its place, the mesh shifted by 4, and that same picture and
    // mesh under layer "b". The last shows that layers do not share a bake.
    EXPECT_EQ(cache.bakeCount(), before + 4);
    EXPECT_EQ(cache.usedBytes(), std::int64_t(cache.size()) * 32 * 32 * 4);

    cache.invalidateLayer("a");
    // Only the entry of "b" is left, so the next lookup for "a" has to bake again although its
    // picture and mesh were seen before.
    EXPECT_EQ(cache.size(), 1u);
    static_cast<void>(cache.getEffectiveMeshSync("a", blue, mesh));
    EXPECT_EQ(cache.bakeCount(), before + 5);
}

TEST_F(LiquifyCache, TheBudgetEvictsTheLeastRecentlyUsedAndNeverHoldsABakeLargerThanItself) {
    // Each image takes 4096 * 4096 * 4 bytes, which is 64 MiB. Two of them fill the budget exactly
    // and a third forces one out. Their pixels are not set, since nothing here reads them.
    const auto big = [] { return std::make_shared<const QImage>(4096, 4096, QImage::Format_RGBA8888_Premultiplied); };
    for (const bool touchOldest : {false, true}) {
        SCOPED_TRACE(touchOldest ? "oldest touched" : "plain order");
        cache.clear();
        cache.put("x|1|old", big());
        cache.put("x|1|middle", big());
        // A lookup makes an entry the newest: the put below must then evict the middle one.
        if (touchOldest) cache.put("x|1|old", big());
        cache.put("x|1|new", big());
        EXPECT_EQ(cache.contains("x|1|old"), touchOldest);
        EXPECT_EQ(cache.contains("x|1|middle"), !touchOldest);
        EXPECT_TRUE(cache.contains("x|1|new"));
        // A total equal to the budget is allowed. In the second round it also shows that putting a
        // key again replaces its bytes instead of counting them twice.
        EXPECT_EQ(cache.usedBytes(), LiquifyImageCache::kBudgetBytes);
    }
    // 5800 * 5800 * 4 is 134,560,000 bytes, slightly over the budget of 134,217,728. It must be
    // refused without first pushing out the entries already held.
    const auto huge = std::make_shared<const QImage>(5800, 5800, QImage::Format_RGBA8888_Premultiplied);
    cache.put("x|1|huge", huge);
    EXPECT_FALSE(cache.contains("x|1|huge"));
    EXPECT_TRUE(cache.contains("x|1|new"));
}

// Worked out for the second point: x is (30 - 10) / 20 * 100 = 100 and y is (40 - 20) / 20 * 50 =
// 50. With an anchor of zero width both axes collapse onto the destination's corner, although its
// height is 10.
TEST(LiquifyMeshPainter, VerticesScaleOntoTheDestinationAndAnEmptyAnchorCollapses) {
    const std::vector<float> points{10, 20, 30, 40};
    EXPECT_EQ(LiquifyMeshPainter::scaleVerticesToDest(points, QRectF(10, 20, 20, 20), QRectF(0, 0, 100, 50)),
              (std::vector<float>{0, 0, 100, 50}));
    EXPECT_EQ(LiquifyMeshPainter::scaleVerticesToDest(points, QRectF(0, 0, 0, 10), QRectF(0, 0, 100, 50)),
              (std::vector<float>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace vd
