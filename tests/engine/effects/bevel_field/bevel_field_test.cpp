/*
 * Tests the signed distances to a silhouette's edge that a bevel is built on, and the cache that
 * computes and keeps them. Distances are negative inside the shape and positive outside; the codec
 * tests check them against worked values and SciPy, and their packing into pixels. The HeldCache
 * tests replace the cache's computation with one that waits at a gate, so a test decides when each
 * lands or fails. The cache is one instance for the whole process, so the fixture clears it before
 * and after and takes its own settings out again.
 */
#include "engine/effects/bevel_field/bevel_field_cache.h"
#include "engine/effects/bevel_field/bevel_field_codec.h"
#include "engine/effects/bevel_field/effect_settle_loop.h"

#include "engine/effects/bevel/bevel_geometry.h"
#include "engine/effects/effect_seams.h"
#include "framework/async/one_shot_gate.h"
#include "framework/async/work_cancel.h"
#include "support/python_runner.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <cmath>
#include <sstream>

namespace vd {
namespace {

// Only the fourth byte of a pixel is filled, since the distance is taken from coverage and not
// from colour.
QByteArray alphaRgba(const std::vector<int>& alpha) {
    QByteArray out(qsizetype(alpha.size()) * 4, 0);
    for (std::size_t i = 0; i < alpha.size(); ++i) out[qsizetype(4 * i + 3)] = char(alpha[i]);
    return out;
}

// An opaque square of side inner inside a transparent frame.
std::vector<int> squareMask(int side, int inner) {
    std::vector<int> alpha(std::size_t(side) * side, 0);
    // For a side of 40 and an inner side of 20 the square covers 10 to 29 on both axes.
    const int from = (side - inner) / 2;
    for (int y = from; y < from + inner; ++y)
        for (int x = from; x < from + inner; ++x) alpha[std::size_t(y) * side + x] = 255;
    return alpha;
}

// A distance is held to -1024 to 1024, shifted by 1024 and counted in steps of 1/32 pixel as a
// 16-bit number, red being the high byte. For 1.5 that is 1025.5 * 32 = 32816 = 128 * 256 + 48.
// The top end would be 65536 and is cut to 65535. Alpha is 255, so premultiplying cannot change
// the other bytes.
TEST(BevelFieldCodec, PacksDistancesIntoRedAndGreen) {
    const struct {
        float d;
        std::array<int, 4> bytes;
    } cases[] = {{0, {128, 0, 0, 255}},      {-1024, {0, 0, 0, 255}},    {-5000, {0, 0, 0, 255}},
                 {1024, {255, 255, 0, 255}}, {4000, {255, 255, 0, 255}}, {1.5, {128, 48, 0, 255}}};
    for (const auto& c : cases) {
        const QByteArray packed = packBevelField({c.d});
        for (int i = 0; i < 4; ++i) EXPECT_EQ(std::uint8_t(packed[i]), c.bytes[i]) << "d " << c.d << " byte " << i;
    }
    EXPECT_DOUBLE_EQ(unpackBevelDistance(128, 48), 1.5);
}

TEST(BevelFieldCodec, PlacesTheEdgeFromCoverageAndDistance) {
    // Row 0 of a 12 x 12 mask: a partly covered pixel; an opaque 11 x 11 block below-right.
    std::vector<int> alpha(144, 0);
    for (int y = 1; y < 12; ++y)
        for (int x = 1; x < 12; ++x) alpha[std::size_t(y) * 12 + x] = 255;
    alpha[0] = 51;
    const std::vector<float> d = bevelSignedDistance(alphaRgba(alpha), 12, 12);
    // A partly covered pixel takes its distance from its own coverage: 0.5 - 51 / 255 = 0.3.
    EXPECT_NEAR(d[0], 0.3, 1e-6);
    // Distances run between pixel centres and the edge lies halfway, so a neighbour one pixel away
    // gives 1 - 0.5.
    EXPECT_NEAR(d[1], 0.5, 1e-6);            // transparent beside the block
    EXPECT_NEAR(d[5 * 12 + 5], -4.5, 1e-6);  // five pixels from the nearest transparent one
}

TEST(BevelFieldCodec, DistancesMatchScipy) {
    const int side = 40;
    std::vector<int> alpha = squareMask(side, 20);
    // These pixels touch just at their corners, so nearest points often lie on a slant, where a
    // distance counted along rows and columns would differ from the Euclidean one.
    for (int i = 0; i < 6; ++i) alpha[std::size_t(5 + i) * side + 30 + i] = 255;  // a diagonal sliver
    const std::vector<float> ours = bevelSignedDistance(alphaRgba(alpha), side, side);
    std::ostringstream input;
    for (int a : alpha) input << a << ' ';
    // The script counts alpha of 128 and more as inside. There f is the distance to the nearest
    // outside pixel, and outside it is 1 minus the distance to the nearest inside one, so 0.5 - f
    // gives -0.5 and 0.5 on the two sides of an edge. Partly covered pixels use their alpha
    // instead.
    const std::string out = test::runPython(R"(
import sys, numpy as np
from scipy.ndimage import distance_transform_edt as edt
a = np.array(sys.stdin.read().split(), dtype=np.int32).reshape(40, 40)
inside = a >= 128
f = np.where(inside, edt(inside), 1 - edt(~inside))
d = np.where((a > 0) & (a < 255), 0.5 - a / 255.0, 0.5 - f)
print(' '.join('%.6f' % v for v in d.ravel()))
)",
                                            input.str());
    std::istringstream values(out);
    double worst = 0;
    for (float mine : ours) {
        double theirs = 0;
        ASSERT_TRUE(values >> theirs);
        worst = std::max(worst, std::abs(double(mine) - theirs));
    }
    EXPECT_LT(worst, 1e-4);
}

// Across a straight edge the distance is a plain ramp, and averaging evenly about a point of a
// ramp returns that point's value. The pixels are taken from the middle row, away from the image's
// borders.
TEST(BevelFieldCodec, SmoothingKeepsAStraightEdgeInPlace) {
    std::vector<int> alpha(20 * 20, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) alpha[std::size_t(y) * 20 + x] = 255;
    const std::vector<float> d = bevelSmoothedDistance(bevelSignedDistance(alphaRgba(alpha), 20, 20), 20, 20);
    // Pixel 9 is the last inside (-0.5), pixel 10 the first outside (+0.5): linear across the edge.
    EXPECT_NEAR(d[10 * 20 + 9], -0.5, 1e-5);
    EXPECT_NEAR(d[10 * 20 + 10], 0.5, 1e-5);
    // A 2 x 2 image needs 16 bytes, so 7 must be refused rather than read past the end.
    EXPECT_THROW(bevelFieldRgba(QByteArray(7, 0), 2, 2), std::invalid_argument);
}

TEST(BevelGeometry, BandPadAndKey) {
    const auto stroke = [](StrokePosition position) {
        return std::vector<LayerEffect>{LayerEffect(StrokeEffect{.width = 4, .position = position})};
    };
    // The band is the range of distances a stroke covers, negative being inside the shape: a width
    // of 4 lies wholly on one side, or 2 on each when centred.
    EXPECT_EQ(bevelStrokeBand(stroke(StrokePosition::inside)), std::make_pair(-4.0, 0.0));
    EXPECT_EQ(bevelStrokeBand(stroke(StrokePosition::outside)), std::make_pair(0.0, 4.0));
    EXPECT_EQ(bevelStrokeBand(stroke(StrokePosition::center)), std::make_pair(-2.0, 2.0));
    EXPECT_EQ(bevelStrokeBand({}), std::make_pair(0.0, 0.0));

    // The pad is 32 or 64 here and not the exact size, and the key at the end of this test carries
    // it, so effects of nearby sizes can come to the same key.
    EXPECT_EQ(bevelFieldPad(BevelEmbossEffect{.style = BevelStyle::outer, .size = 10}, 0), 32);
    EXPECT_EQ(bevelFieldPad(BevelEmbossEffect{.style = BevelStyle::outer, .size = 40}, 0), 64);
    EXPECT_EQ(bevelFieldPad(BevelEmbossEffect{.style = BevelStyle::inner, .size = 0}, 0), 32);

    // The scale is written with two decimals, so scales that differ by less than that rounding
    // share a key.
    EXPECT_TRUE(BevelFieldCache::keyFor("L", 4.0 / 3).ends_with("|bevel@1.33"));
    EXPECT_EQ(BevelFieldCache::keyFor("L", 0.5), "L|bevel@0.50");
    EXPECT_EQ(bevelFieldKey(BevelContext{.layerId = "L", .rasterScale = 1}, 64), "L|bevel@1.00|p64");
}

// A cache whose computations wait for the test to let them land.
class HeldCache : public ::testing::Test {
  protected:
    // One computation in flight. The test and the coroutine share it, so it can still be read
    // after the computation has ended.
    struct Held {
        std::shared_ptr<OneShotGate> gate = std::make_shared<OneShotGate>();
        int width = 0;
        bool fail = false;
        // The flag its computation runs under.
        WorkCancelFlag cancel;
    };

    void SetUp() override {
        cache().clear();
        // The replacement runs up to the gate while request is being called, so _held has already
        // grown when request returns. After the gate it uses its own locals and no member of the
        // fixture.
        cache().setComputeForTesting([this](QByteArray rgba, int width, int height) -> Task<QByteArray> {
            auto held = std::make_shared<Held>();
            held->width = width;
            held->cancel = currentWorkCancelFlag();
            _held.push_back(held);
            co_await *held->gate;
            if (held->fail) throw std::runtime_error("held failure");
            // The field has the size of its silhouette, which lets a test tell from the width
            // whose field it got.
            co_return packBevelField(std::vector<float>(std::size_t(width) * height, 0));
        });
    }
    void TearDown() override {
        cache().setComputeForTesting({});
        cache().setByteBudgetForTesting(0);
        cache().clear();
    }
    static BevelFieldCache& cache() { return BevelFieldCache::instance(); }
    static QImage silhouette(int width) {
        QImage image(width, 2, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::white);
        return image;
    }
    // Lands computations in the order they started; at() throws when none is left. The failure is
    // set before the gate opens, because the coroutine may go on inside open().
    void landNext(bool fail = false) {
        auto held = _held.at(_landed++);
        held->fail = fail;
        held->gate->open();
    }

    std::vector<std::shared_ptr<Held>> _held;
    std::size_t _landed = 0;
};

TEST_F(HeldCache, QueuesTheNewestRequestWhileAKeyComputes) {
    cache().request("K|bevel@1.00|p32", "S1", silhouette(1));
    cache().request("K|bevel@1.00|p32", "S2", silhouette(2));
    // A queued request counts as taken care of, so the field is not asked for again.
    EXPECT_FALSE(cache().needsField("K|bevel@1.00|p32", "S2"));
    cache().request("K|bevel@1.00|p32", "S3", silhouette(3));
    EXPECT_TRUE(cache().needsField("K|bevel@1.00|p32", "S2"));  // replaced
    // One computation runs per key at a time; S3 has taken the queue's single place from S2 and
    // waits.
    ASSERT_EQ(_held.size(), 1u);
    landNext();
    ASSERT_EQ(_held.size(), 2u);
    EXPECT_EQ(_held[1]->width, 3);  // S3 starts when S1 lands
    EXPECT_TRUE(cache().isFresh("K|bevel@1.00|p32", "S1"));
    // An older signature's field answers while its successor computes.
    EXPECT_EQ(cache().lookup("K|bevel@1.00|p32", "S3")->width(), 1);
    landNext();
    EXPECT_EQ(cache().lookup("K|bevel@1.00|p32", "S3")->width(), 3);
}

TEST_F(HeldCache, KeepsThreeSignaturesAndRemovesOnlyTheLayersKeys) {
    // The fourth signature pushes out the oldest, so A is gone while B, C and D stay.
    for (const char* signature : {"A", "B", "C", "D"}) {
        cache().request("L1|bevel@1.00|p32", signature, silhouette(1));
        landNext();
    }
    EXPECT_EQ(cache().entryCount("L1|bevel@1.00|p32"), 3u);
    EXPECT_FALSE(cache().isFresh("L1|bevel@1.00|p32", "A"));
    EXPECT_TRUE(cache().isFresh("L1|bevel@1.00|p32", "D"));

    // L12 begins with L1, so removing a layer must match its whole id up to the bar and not just a
    // prefix.
    cache().request("L12|bevel@1.00|p32", "A", silhouette(1));
    landNext();
    cache().request("L1|bevel@1.00|p64", "A", silhouette(1));
    cache().remove("L1");
    landNext();  // lands after the removal: dropped
    EXPECT_EQ(cache().entryCount("L1|bevel@1.00|p32"), 0u);
    EXPECT_EQ(cache().entryCount("L1|bevel@1.00|p64"), 0u);
    EXPECT_EQ(cache().entryCount("L12|bevel@1.00|p32"), 1u);
}

// Two layers compute at once, since the one-at-a-time rule holds per key. Removing L1 raises only
// its flag, and clearing the cache then raises the other.
TEST_F(HeldCache, AComputationWhoseKeyGoesIsCancelledAndOnlyThat) {
    cache().request("L1|bevel@1.00|p32", "A", silhouette(1));
    cache().request("L12|bevel@1.00|p32", "A", silhouette(1));
    ASSERT_EQ(_held.size(), 2u);
    ASSERT_TRUE(_held[0]->cancel && _held[1]->cancel);
    cache().remove("L1");
    EXPECT_TRUE(workCancelled(_held[0]->cancel));
    EXPECT_FALSE(workCancelled(_held[1]->cancel));
    cache().clear();
    EXPECT_TRUE(workCancelled(_held[1]->cancel));
    // Cancelled, it lands as nothing and is not reported.
    landNext();
    landNext(true);
    EXPECT_EQ(cache().entryCount("L1|bevel@1.00|p32"), 0u);
}

TEST_F(HeldCache, AFailedComputationSettlesItsNeedAndStartsTheQueuedOne) {
    cache().request("K|bevel@1.00|p32", "S1", silhouette(1));
    cache().request("K|bevel@1.00|p32", "S2", silhouette(2));
    EXPECT_FALSE(cache().isSettled("K|bevel@1.00|p32", "S1"));
    landNext(true);
    // Settled and needed are separate questions: after a failure nobody has to wait for S1 any
    // longer, yet there is still no field for it.
    EXPECT_TRUE(cache().isSettled("K|bevel@1.00|p32", "S1"));
    EXPECT_TRUE(cache().needsField("K|bevel@1.00|p32", "S1"));
    EXPECT_EQ(_held.size(), 2u);
}

TEST_F(HeldCache, KeepsTheFieldsWithinTheByteBudgetLeastRecentlyLookedUpOut) {
    // Fields of 1000 x 2 pixels, 8,000 bytes each, in a budget of three.
    cache().setByteBudgetForTesting(24'000);
    for (const char* key : {"A|bevel@1.00|p32", "B|bevel@1.00|p32", "C|bevel@1.00|p32"}) {
        cache().request(key, "S", silhouette(1000));
        landNext();
    }
    EXPECT_EQ(cache().bytes(), 24'000);
    // The lookup itself renews A's place, so when D brings the total to 32,000 bytes it is B that
    // has to go.
    ASSERT_TRUE(cache().lookup("A|bevel@1.00|p32", "S"));  // A is used again; B is now the oldest
    cache().request("D|bevel@1.00|p32", "S", silhouette(1000));
    landNext();
    EXPECT_EQ(cache().bytes(), 24'000);
    EXPECT_TRUE(cache().isFresh("A|bevel@1.00|p32", "S"));
    EXPECT_FALSE(cache().isFresh("B|bevel@1.00|p32", "S"));
    EXPECT_TRUE(cache().needsField("B|bevel@1.00|p32", "S")) << "an evicted field is asked for again";
    // A field larger than the whole budget stays alone: the render that asked for it paints it.
    cache().request("E|bevel@1.00|p32", "S", silhouette(4000));
    landNext();
    EXPECT_EQ(cache().bytes(), 32'000);
    EXPECT_TRUE(cache().isFresh("E|bevel@1.00|p32", "S"));
    cache().remove("E");
    EXPECT_EQ(cache().bytes(), 0);
}

TEST(BevelFieldCacheWatch, NotesNothingWithoutAWatch) {
    BevelFieldCache& cache = BevelFieldCache::instance();
    bool ran = false;
    cache.noteWait("probe", [&ran]() -> Task<void> {
        ran = true;
        co_return;
    });
    // With no watch open the wait is neither kept nor started.
    EXPECT_FALSE(ran);
    const auto watch = cache.openWatch();
    cache.noteNeeded("K", "S1");
    // A second note for the same key replaces the signature of the first, so one entry is left
    // with the newest.
    cache.noteNeeded("K", "S2");
    cache.closeWatch(watch);
    ASSERT_EQ(watch->noted.size(), 1u);
    EXPECT_EQ(watch->noted[0].second, "S2");
}

}  // namespace
}  // namespace vd
