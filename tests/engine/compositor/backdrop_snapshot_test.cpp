// Backdrop snapshots: their sizes and scales, their keys and the cache that keeps them.
#include "engine/compositor/backdrop_snapshot.h"
#include "compositor_test_support.h"
#include "engine/compositor/adjustment_layer_painter.h"
#include "engine/compositor/canvas_render_context.h"
#include "engine/compositor/clip_chain_painter.h"
#include "engine/compositor/layer_compositor_install.h"
#include "engine/compositor/layer_geometry.h"
#include "engine/compositor/mask_compositor_install.h"
#include "engine/compositor/sibling_compositor.h"
#include "engine/flatten/document_flatten.h"
#include "engine/image/backdrop/backdrop_snapshot_cache.h"
#include "engine/image/textures/frost_noise_texture.h"
#include "framework/notify/change_notifier.h"
#include "layers/adjustment_layer/adjustment_layer.h"
#include "support/settle_task.h"

#include <QCoro/QCoroTask>
#include <QScopeGuard>
#include <QThread>

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <numbers>

namespace vd {
namespace {

using test::solid;

// Checks how the picture below a layer is rastered, sized, cached and graded. The fixture's tests
// call snapshotBelow directly, or paint layers through flattenLayers, a direct composite or a
// recorded picture, then read pixels and the entry count of the shared BackdropSnapshotCache. A
// recording must leave that cache and the grade count untouched until it plays, which is why both
// are read between the two steps. The last tests leave the shared cache alone and pin down the
// keys, the eviction order and the identity check.
ImagePtr imageOfBytes(std::int64_t bytes) {
    const int side = static_cast<int>(std::sqrt(double(bytes) / 4));
    return std::make_shared<const QImage>(side, int(bytes / 4 / side), QImage::Format_RGBA8888_Premultiplied);
}

// The cache and the raster scale outlive a test, so each test clears the one at both ends and
// resets the other when it is done; the entry counts below rely on starting at zero.
class BackdropSnapshotTest : public ::testing::Test {
  protected:
    void SetUp() override { BackdropSnapshotCache::instance().clear(); }
    void TearDown() override {
        BackdropSnapshotCache::instance().clear();
        CanvasRenderContext::instance().setRasterScale(1);
    }

    // A base that paints nothing: the snapshot then exists at index 0.
    BackdropBase emptyBase{[](Canvas&, QSizeF) {}, std::make_shared<int>(0)};
};

// Width and height are multiplied by the scale and rounded up: 10.2 x 3.1 at scale 1 gives 11 x 4.
// At scale 2 the 4000 x 4000 document is held to sqrt(2), about 1.414, and 5656.9 rounds up to
// 5657.
TEST_F(BackdropSnapshotTest, AFullDocumentSnapshotFollowsTheRasterScaleWithinItsBounds) {
    struct Case {
        double rasterScale;
        QSizeF document;
        QSize pixels;
    };
    const Case cases[] = {
        {1, {4000, 4000}, {4000, 4000}}, {1, {10.2, 3.1}, {11, 4}},
        {2, {4000, 4000}, {5657, 5657}},  // bounded by sqrt(3.2e7 / 1.6e7)
        {0.25, {100, 80}, {50, 40}},      // never below 0.5
        {3, {100, 80}, {300, 240}},
    };
    LayerRenderContext bypass;
    bypass.bypassLayerCaches = true;
    for (const Case& c : cases) {
        const ScopedRasterScale scale(c.rasterScale);
        const auto snapshot = snapshotBelow({}, 0, c.document, bypass, std::nullopt, {"blend", true, &emptyBase});
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->image->size(), c.pixels) << c.rasterScale << " on " << c.document.width();
    }
}

// The last two documents hold 4e8 and 1.2e7 pixels. Scaling both sides by s multiplies the pixels
// by s squared, so the largest scale that fits is the root of the cap over the pixel count.
TEST_F(BackdropSnapshotTest, AClipChainsDocumentImagesStayWithinTheirCap) {
    struct Case {
        double rasterScale;
        QSizeF document;
        double scale;
    };
    const Case cases[] = {
        {1, {1024, 1024}, 1},
        {2, {1024, 1024}, 2},
        {1, {20000, 20000}, std::sqrt(kClipChainImagePixels / 4e8)},  // a document beyond the cap
        {4, {4000, 3000}, std::sqrt(kClipChainImagePixels / 1.2e7)},
    };
    for (const Case& c : cases) {
        const ScopedRasterScale scale(c.rasterScale);
        const double chain = clipChainRasterScale(c.document);
        EXPECT_NEAR(chain, c.scale, 1e-9) << c.rasterScale << " on " << c.document.width();
        EXPECT_LE(c.document.width() * c.document.height() * chain * chain, kClipChainImagePixels * (1 + 1e-9));
    }
}

// A design whose adjustment layer grades what lies below it: its flatten takes a snapshot.
EditorDocumentState adjustedDesign() {
    ImageAdjustments adjustments;
    adjustments.brightness = 20;
    EditorDocumentState document;
    document.canvasSize = QSizeF(16, 16);
    // A background lies beneath every snapshot: each flatten hands it over anew.
    document.isBackgroundTransparent = false;
    document.layers = {solid("below", QRectF(0, 0, 16, 16), 0xFF2060A0u),
                       std::make_shared<AdjustmentLayer>(test::commonOf("grade", QRectF(0, 0, 16, 16)),
                                                         AdjustmentKind::brightnessContrast, adjustments)};
    return document;
}

// The flattens build on each other, so their order matters. The first fills the cache, the second
// must find that entry although its background is handed over anew, the changed light adds a
// second entry, and the bypassed one must leave the count at two.
TEST_F(BackdropSnapshotTest, AFlattenKeepsItsSnapshotsForTheNextOfTheSameDesignUnderTheSameLight) {
    installLayerCompositor();
    installMaskCompositor();
    // Without a grader an adjustment grades nothing and needs no snapshot.
    setAdjustmentGrader([](const AdjustmentLayer&) -> AdjustmentGrade {
        return [](const QImage& image) { return std::optional<QImage>(image); };
    });
    // The grader is global and a failed ASSERT leaves the test early; the guard takes it out again
    // on either way, so later tests start without it.
    const auto ungraded = qScopeGuard([] { setAdjustmentGrader({}); });
    BackdropSnapshotCache& cache = BackdropSnapshotCache::instance();
    const EditorDocumentState design = adjustedDesign();
    const auto flatten = [&design](FlattenOptions options) {
        auto flattening = flattenLayers(design, options);
        return test::settle(flattening);
    };
    const QImage first = flatten({});
    ASSERT_EQ(cache.size(), 1u) << "the flatten filled the cache";
    EXPECT_EQ(flatten({}), first);
    EXPECT_EQ(cache.size(), 1u) << "the unchanged design read its snapshot";

    FlattenOptions lit;
    lit.globalLight = GlobalLight{}.copyWith(30, 60);
    flatten(lit);
    EXPECT_EQ(cache.size(), 2u) << "effects below may follow the light: another light, another snapshot";
    FlattenOptions bypassed;
    bypassed.bypassLayerCaches = true;
    EXPECT_EQ(flatten(bypassed), first);
    EXPECT_EQ(cache.size(), 2u) << "a bypassed flatten stores nothing";
}

// Counts the grades and whether one ran on the installing thread; inverts the colours.
std::atomic<int> grades = 0;
std::atomic<bool> gradedOnRecordingThread = false;

// Call it on the thread that records, since it notes the current thread as the one that must not
// grade. The count is reset here, so a test reads only its own grades.
void installCountingInverter() {
    const Qt::HANDLE recordingThread = QThread::currentThreadId();
    grades = 0;
    gradedOnRecordingThread = false;
    setAdjustmentGrader([recordingThread](const AdjustmentLayer&) -> AdjustmentGrade {
        return [recordingThread](const QImage& image) {
            ++grades;
            if (QThread::currentThreadId() == recordingThread) gradedOnRecordingThread = true;
            // Inverted with straight alpha: a transparent pixel turns white at alpha 0 and
            // premultiplies back to nothing, so the area outside a clipped base stays empty.
            QImage graded = image.convertToFormat(QImage::Format_RGBA8888);
            graded.invertPixels(QImage::InvertRgb);
            return std::optional<QImage>(graded.convertToFormat(QImage::Format_RGBA8888_Premultiplied));
        };
    });
}

Picture recordSiblings(const std::vector<LayerPtr>& layers, QSize size, const SiblingPaintOptions& options = {}) {
    PictureRecorder recorder;
    {
        Canvas canvas(recorder, QRectF(QPointF(0, 0), QSizeF(size)));
        paintLayerSiblings(canvas, layers, QSizeF(size), {}, options);
    }
    return recorder.endRecording();
}

// The count and the thread flag are read before the direct paint and the later toImage calls, as
// those may grade on this thread and would spoil both.
TEST_F(BackdropSnapshotTest, ARecordedAdjustmentRastersAndGradesItsBackdropOnlyWhenItPlays) {
    installLayerCompositor();
    installMaskCompositor();
    installCountingInverter();
    const auto ungraded = qScopeGuard([] { setAdjustmentGrader({}); });
    BackdropSnapshotCache& cache = BackdropSnapshotCache::instance();
    const EditorDocumentState design = adjustedDesign();
    const QSize size(16, 16);
    // One base object serves each recording, so its identity stays the same and a later recording
    // can match the stored snapshot.
    const BackdropBase base{[](Canvas& c, QSizeF s) { c.drawRect(QRectF(QPointF(0, 0), s), Paint::fill(0xFF101010u)); },
                            std::make_shared<int>(1)};
    SiblingPaintOptions options;
    options.base = &base;
    const auto record = [&] { return recordSiblings(design.layers, size, options); };

    const Picture first = record();
    EXPECT_EQ(cache.size(), 0u) << "recording rasters no snapshot";
    EXPECT_EQ(grades, 0) << "recording grades nothing";
    const QImage played = QCoro::waitFor(first.toImageAsync(size.width(), size.height()));
    EXPECT_FALSE(gradedOnRecordingThread) << "the grade ran where the picture played";
    EXPECT_EQ(grades, 1);
    EXPECT_EQ(cache.size(), 1u) << "the playback kept its snapshot";
    LayerRenderContext bypass;
    // Without the bypass the direct paint could read the snapshot the playback has just stored,
    // and the comparison would prove less.
    bypass.bypassLayerCaches = true;
    const QImage direct = test::composite(design.layers, size, options, bypass);
    EXPECT_EQ(played, direct) << "the playback paints what a direct paint does";
    // Each channel is 255 minus the layer's: 0x20, 0x60 and 0xA0 become 0xDF, 0x9F and 0x5F. The
    // layer is opaque, so the dark base leaves no trace.
    EXPECT_EQ(test::pixelAt(played, 8, 8), qRgba(0xDF, 0x9F, 0x5F, 0xFF)) << "the layer below inverted";

    const Picture again = record();
    EXPECT_EQ(again.toImage(size.width(), size.height()), played) << "the kept snapshot serves the next recording";
    EXPECT_EQ(cache.size(), 1u);
    cache.clear();
    EXPECT_EQ(record().toImage(size.width(), size.height()), played);
}

// An adjustment clipped to the layer below grades the chain's image only where it plays.
TEST_F(BackdropSnapshotTest, ARecordedClipChainRastersAndGradesOnlyWhenItPlays) {
    installLayerCompositor();
    installMaskCompositor();
    installCountingInverter();
    const auto ungraded = qScopeGuard([] { setAdjustmentGrader({}); });
    ImageAdjustments adjustments;
    adjustments.brightness = 20;
    LayerCommon clipped = test::commonOf("grade", QRectF(0, 0, 16, 16));
    clipped.clipToBelow = true;
    // The base covers 4 to 12 on both axes, the green layer 0 to 6 across the full height. So (10,
    // 10) shows the graded base alone, (5, 5) lies in both, and (2, 2) lies in the green layer but
    // outside the base, where clipping must hide it.
    const std::vector<LayerPtr> layers{
        solid("base", QRectF(4, 4, 8, 8), 0xFF2060A0u),
        std::make_shared<AdjustmentLayer>(clipped, AdjustmentKind::brightnessContrast, adjustments),
        solid("over", QRectF(0, 0, 6, 16), 0xFF00FF00u, [](LayerCommon& c) { c.clipToBelow = true; })};
    const QSize size(16, 16);

    const Picture recorded = recordSiblings(layers, size);
    EXPECT_EQ(grades, 0) << "recording grades nothing";
    const QImage played = QCoro::waitFor(recorded.toImageAsync(size.width(), size.height()));
    EXPECT_FALSE(gradedOnRecordingThread) << "the grade ran where the picture played";
    EXPECT_EQ(grades, 1);
    EXPECT_EQ(played, test::composite(layers, size)) << "the playback paints what a direct paint does";
    EXPECT_EQ(test::pixelAt(played, 10, 10), qRgba(0xDF, 0x9F, 0x5F, 0xFF)) << "the base inverted";
    EXPECT_EQ(test::pixelAt(played, 5, 5), qRgba(0, 0xFF, 0, 0xFF)) << "the layer over it, clipped to the base";
    EXPECT_EQ(qAlpha(test::pixelAt(played, 2, 2)), 0) << "nothing outside the base";
    EXPECT_EQ(recorded.toImage(size.width(), size.height()), played) << "a second playback paints the same";
}

// An extended blend mode's backdrop and layer rasters, its blend and a dissolve's grain are made
// where the picture plays, as a direct paint makes them.
TEST_F(BackdropSnapshotTest, RecordedBlendAndDissolveLayersRasterOnlyWhenTheyPlay) {
    installLayerCompositor();
    test::settle(FrostNoiseTexture::instance().ensure());
    // The lowest layer is half transparent throughout, the burn covers 2 to 12 and the grain 6 to
    // 16. Above the lowest layer, (4, 4) therefore has only the burn, and the corner from 12 to 16
    // only the grain.
    const std::vector<LayerPtr> layers{
        solid("below", QRectF(0, 0, 16, 16), 0x80643C14u),
        solid("burn", QRectF(2, 2, 10, 10), 0xC0C86432u,
              [](LayerCommon& c) { c.extendedBlend = ExtendedBlendMode::linearBurn; }),
        solid("grain", QRectF(6, 6, 10, 10), 0xFF2080F0u, [](LayerCommon& c) {
            c.extendedBlend = ExtendedBlendMode::dissolve;
            c.opacity = 0.5;
        })};
    const QSize size(16, 16);
    BackdropSnapshotCache& cache = BackdropSnapshotCache::instance();

    const Picture recorded = recordSiblings(layers, size);
    EXPECT_EQ(cache.size(), 0u) << "recording rasters no backdrop";
    const QImage played = QCoro::waitFor(recorded.toImageAsync(size.width(), size.height()));
    EXPECT_EQ(cache.size(), 1u) << "the playback kept the blend's backdrop";
    LayerRenderContext bypass;
    bypass.bypassLayerCaches = true;
    EXPECT_EQ(played, test::composite(layers, size, {}, bypass)) << "the playback paints what a direct paint does";
    EXPECT_NE(test::pixelAt(played, 4, 4), test::pixelAt(test::composite({layers[0]}, size), 4, 4))
        << "the blend shows";
    int grains = 0;
    // These 16 pixels get alpha 0x80 from the lowest layer, so full alpha can only come from a
    // dissolve pixel painted whole. At opacity 0.5 some of them must be so, but not all.
    for (int x = 12; x < 16; ++x)
        for (int y = 12; y < 16; ++y) grains += qAlpha(test::pixelAt(played, x, y)) == 0xFF ? 1 : 0;
    EXPECT_GT(grains, 0) << "the dissolve shows some of its pixels whole";
    EXPECT_LT(grains, 16) << "and leaves others to what lies below";
}

// The request's own scale of 2 counts here, not the raster scale: 10.5 x 3.2 becomes 21 x 6.4,
// rounded up to 21 x 7. Only layers before the given index are painted, so index 0 without a base
// gives no snapshot.
TEST_F(BackdropSnapshotTest, ARegionIsCoveredAtItsOwnScale) {
    const std::vector<LayerPtr> layers{solid("below", QRectF(0, 0, 40, 40), 0xFF00FF00u),
                                       solid("me", QRectF(0, 0, 4, 4), 0xFFFF0000u)};
    SnapshotRequest request{"blend", true, nullptr, QRectF(10, 10, 10.5, 3.2), 2};
    LayerRenderContext bypass;
    bypass.bypassLayerCaches = true;
    const auto snapshot = snapshotBelow(layers, 1, QSizeF(40, 40), bypass, std::nullopt, request);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->image->size(), QSize(21, 7));
    EXPECT_EQ(snapshot->image->pixelColor(0, 0).rgba(), 0xFF00FF00u) << "it shows the sibling below";
    EXPECT_FALSE(snapshotBelow(layers, 0, QSizeF(40, 40), bypass, std::nullopt, request))
        << "nothing lies below the first";
}

// Snapshots are compared by pointer, which tells reuse from an equal repaint. The first one stays
// held to the end, so a newer picture cannot take its address.
TEST_F(BackdropSnapshotTest, BypassingCachesReadsAndStoresNothing) {
    const std::vector<LayerPtr> layers{solid("below", QRectF(0, 0, 20, 20), 0xFF00FF00u),
                                       solid("me", QRectF(0, 0, 4, 4), 0xFFFF0000u)};
    LayerRenderContext cached;
    const auto first = snapshotBelow(layers, 1, QSizeF(20, 20), cached, std::nullopt, {"glass", false});
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->owned);
    EXPECT_EQ(BackdropSnapshotCache::instance().size(), 1u);
    const auto again = snapshotBelow(layers, 1, QSizeF(20, 20), cached, std::nullopt, {"glass", false});
    EXPECT_EQ(again->image, first->image) << "an unchanged list reuses its snapshot";

    LayerRenderContext bypass;
    bypass.bypassLayerCaches = true;
    const auto bypassed = snapshotBelow(layers, 1, QSizeF(20, 20), bypass, std::nullopt, {"glass", false});
    EXPECT_TRUE(bypassed->owned);
    EXPECT_NE(bypassed->image, first->image) << "the cached snapshot is not read";
    EXPECT_EQ(BackdropSnapshotCache::instance().size(), 1u) << "nor is the new one stored";
}

// Turned by 45 degrees about the origin, the corner (10, 0) goes to (7.07, 7.07), (0, 10) to
// (-7.07, 7.07) and (10, 10) to (0, 14.14); the outermost of these and the origin give the four
// sides.
TEST_F(BackdropSnapshotTest, ARotatedLayersBoxHoldsItsTransformedCorners) {
    LayerPtr layer = solid("r", QRectF(0, 0, 10, 10), 0xFF000000u, [](LayerCommon& c) {
        c.transform = glm::rotate(glm::dmat4(1.0), std::numbers::pi / 4, glm::dvec3(0, 0, 1));
    });
    const QRectF box = transformedAabb(*layer);
    EXPECT_NEAR(box.left(), -7.0710678, 1e-6);
    EXPECT_NEAR(box.top(), 0, 1e-9);
    EXPECT_NEAR(box.right(), 7.0710678, 1e-6);
    EXPECT_NEAR(box.bottom(), 14.1421356, 1e-6);
    // Sides move outwards to whole numbers: -0.5 to -1, 0.2 to 0 and 3.1 to 4, while 4 stays. A
    // box without width becomes the null box.
    EXPECT_EQ(snapOut(QRectF(QPointF(-0.5, 0.2), QPointF(3.1, 4))), QRectF(QPointF(-1, 0), QPointF(4, 4)));
    EXPECT_EQ(snapOut(QRectF(3, 3, 0, 5)), QRectF());
}

// A key begins with the size rounded up, so 10.2 gives 11, then the scale to three decimals unless
// it is 1. rfind from position 0 can match only at the start, so it serves as a prefix test.
TEST(BackdropSnapshotCacheTest, KeysNameSizeScaleTagAndIdentities) {
    const SnapshotIdentities ids{std::make_shared<int>(1)};
    const std::string plain = BackdropSnapshotCache::keyFor(QSizeF(10.2, 20), ids, "", 1);
    EXPECT_EQ(plain.rfind("11x20|", 0), 0u) << plain;
    EXPECT_EQ(std::count(plain.begin(), plain.end(), '|'), 1) << "no scale and no tag part";
    const std::string half = BackdropSnapshotCache::keyFor(QSizeF(10, 20), ids, "blend", 0.5);
    EXPECT_EQ(half.rfind("10x20@0.500|blend|", 0), 0u) << half;
    EXPECT_NE(BackdropSnapshotCache::keyFor(QSizeF(10, 20), {std::make_shared<int>(1)}, "blend", 0.5), half)
        << "an equal value that is another object gives another key";
}

// Each picture is 5000 x 5000 at four bytes a pixel, exactly 100,000,000 bytes. A third one drops
// the entry unused for longest: a in the first cache, but b in the second, where the lookup has
// renewed a.
TEST(BackdropSnapshotCacheTest, KeepsTheTwoNewestWithinTheBudgetAndOneOverIt) {
    BackdropSnapshotCache cache;
    const ImagePtr a = imageOfBytes(100'000'000), b = imageOfBytes(100'000'000), c = imageOfBytes(100'000'000);
    cache.put("a", {}, a);
    cache.put("b", {}, b);
    cache.put("c", {}, c);
    EXPECT_FALSE(cache.get("a", {}));
    EXPECT_EQ(cache.get("b", {}), b);
    EXPECT_EQ(cache.get("c", {}), c);
    EXPECT_EQ(cache.totalBytes(), 200'000'000);

    BackdropSnapshotCache fresh;
    fresh.put("a", {}, a);
    fresh.put("b", {}, b);
    ASSERT_EQ(fresh.get("a", {}), a) << "a lookup makes the older entry the newest";
    fresh.put("c", {}, c);
    EXPECT_EQ(fresh.get("a", {}), a);
    EXPECT_FALSE(fresh.get("b", {}));

    BackdropSnapshotCache single;
    // The size asked for is only approached: 75,000,000 pixels give a side of 8660, and 8660 x
    // 8660 x 4 is 299,982,400 bytes. The total is therefore checked against the picture's own
    // size.
    const ImagePtr huge = imageOfBytes(300'000'000);
    single.put("huge", {}, huge);
    EXPECT_EQ(single.get("huge", {}), huge) << "one picture over the budget stays";
    single.put("huge", {}, huge);
    EXPECT_EQ(single.totalBytes(), huge->sizeInBytes()) << "storing the same picture again counts it once";
}

// Both lists go under one key by hand, as if their hashes had met. A lookup must compare the
// identities too, and a put under a taken key replaces the entry, so the first list finds nothing
// afterwards.
TEST(BackdropSnapshotCacheTest, TwoIdentityListsUnderOneKeyNeverShareASnapshot) {
    BackdropSnapshotCache cache;
    const SnapshotIdentities first{std::make_shared<int>(1)}, second{std::make_shared<int>(2)};
    const ImagePtr image = imageOfBytes(400);
    cache.put("collided", first, image);
    EXPECT_FALSE(cache.get("collided", second)) << "a colliding hash must not hand back another list's snapshot";
    EXPECT_EQ(cache.get("collided", first), image);
    const ImagePtr other = imageOfBytes(400);
    cache.put("collided", second, other);
    EXPECT_EQ(cache.get("collided", second), other);
    EXPECT_FALSE(cache.get("collided", first));
}

class Source : public ChangeNotifier {
  public:
    void change() { notifyListeners(); }
};

TEST(BackdropSnapshotCacheTest, ANotificationOfALiveEditDropsEverySnapshot) {
    BackdropSnapshotCache cache;
    Source source;
    // Held through the change so that the cache is still listening, and declared after the cache
    // and the source so that it is destroyed before both.
    const Subscription listening = cache.clearOn(source);
    cache.put("k", {}, imageOfBytes(400));
    source.change();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.totalBytes(), 0);
}

}  // namespace
}  // namespace vd
