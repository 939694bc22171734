// Layer tree painting: isolation layers, the effect renderer's opacity, frames and playing
// animations.
#include "compositor_test_support.h"
#include "engine/compositor/compositor_seams.h"
#include "engine/compositor/layer_tree_painter.h"
#include "layers/adjustment_layer/adjustment_layer.h"
#include "layers/image/animated_image_layer.h"
#include "engine/image/animated/animated_frame_cache.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/image/layer_cache/image_layer_painter.h"
#include "support/image_bytes.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace vd {
namespace {

using test::group;
using test::solid;

// Restores the seams a test replaced.
class SeamScope {
  public:
    // The member initialiser runs before the body, so _previous holds the seams in force before
    // the new set replaces them.
    explicit SeamScope(CompositorSeams seams) : _previous(CompositorSeams::current()) { CompositorSeams::install(std::move(seams)); }
    // Runs on early returns too, such as a failed ASSERT, so lambdas holding references to a
    // test's locals do not stay installed. Nested scopes unwind in reverse order.
    ~SeamScope() { CompositorSeams::install(_previous); }

  private:
    CompositorSeams _previous;
};

// The brightness is non-zero, so between two layers made here only the opacity decides whether the
// adjustment counts.
LayerPtr adjustment(double opacity) {
    ImageAdjustments adjustments;
    adjustments.brightness = 30;
    LayerCommon common = test::commonOf("adj", QRectF());
    common.opacity = opacity;
    return std::make_shared<AdjustmentLayer>(common, AdjustmentKind::brightnessContrast, adjustments);
}

// How many layers above the transform's save the painting opened when the effect renderer was
// reached, and the blit opacity it was given.
struct EffectCall {
    // Minus one is neither a possible opacity nor a depth the tests expect, so a renderer that was
    // never reached shows up as a failure.
    int depth = -1;
    double blit = -1;
};

EffectCall paintWithShadow(double opacity, double fill) {
    EffectCall call;
    int base = 0;
    CompositorSeams seams = CompositorSeams::current();
    // Captures by reference because base gets its real value only further down, once the canvas
    // exists but before the painting starts.
    seams.renderWithEffects = [&](Canvas& canvas, const EffectPaintRequest& request) {
        call.depth = canvas.saveCount() - base;
        call.blit = request.blitOpacity;
    };
    const SeamScope scope(seams);
    const LayerPtr shadowed = solid("s", QRectF(0, 0, 8, 8), 0xFF000000u, [&](LayerCommon& c) {
        c.opacity = opacity;
        c.fillOpacity = fill;
        c.effects = {LayerEffect(DropShadowEffect{})};
    });
    QImage image = test::transparent(QSize(8, 8));
    Canvas canvas(image);
    // Counting the transform's own save in advance makes depth 0 mean that no further layer was
    // opened, and 1 that one was.
    base = canvas.saveCount() + 1;  // the transform's save
    paintLayerTree(canvas, *shadowed, QSizeF(8, 8), LayerRenderContext{});
    EXPECT_EQ(canvas.saveCount(), base - 1) << "the canvas is left as found";
    return call;
}

// Asks the predicate directly, without painting. The groups differ only in their adjustment's
// opacity, 1 against 0.
TEST(LayerTreePainterTest, AGroupIsolatesForALiveAdjustmentButNotOneAtOpacityZero) {
    const auto live = std::static_pointer_cast<const GroupLayer>(group("g", {solid("a", QRectF(0, 0, 4, 4), 0xFFFF0000u), adjustment(1)}));
    const auto off = std::static_pointer_cast<const GroupLayer>(group("g", {solid("a", QRectF(0, 0, 4, 4), 0xFFFF0000u), adjustment(0)}));
    EXPECT_TRUE(groupNeedsAdjustmentIsolation(*live));
    EXPECT_FALSE(groupNeedsAdjustmentIsolation(*off));
}

TEST(LayerTreePainterTest, EffectsCarryTheOpacityOfALayerWithoutFill) {
    // With a fill of 0 only the effects remain visible, so the opacity can go straight to their
    // blit and no layer is needed.
    const EffectCall noFill = paintWithShadow(0.5, 0);
    EXPECT_EQ(noFill.depth, 0) << "no isolation layer";
    EXPECT_EQ(noFill.blit, 0.5);
    // With some fill the body and its shadow may overlap, so the opacity has to act on both as one
    // picture. The isolation layer carries the 0.5, and the renderer gets 1, or the opacity would
    // count twice.
    const EffectCall someFill = paintWithShadow(0.5, 0.2);
    EXPECT_EQ(someFill.depth, 1) << "an isolation layer at the opacity";
    EXPECT_EQ(someFill.blit, 1);
}

TEST(LayerTreePainterTest, WithoutAnEffectRendererTheBodyIsDrawnAtTheBlitOpacity) {
    const LayerPtr shadowed = solid("s", QRectF(0, 0, 8, 8), 0xFFFF0000u, [](LayerCommon& c) {
        c.opacity = 0.5;
        c.fillOpacity = 0;
        c.effects = {LayerEffect(DropShadowEffect{})};
    });
    QImage image = test::transparent(QSize(8, 8));
    Canvas canvas(image);
    paintLayerTree(canvas, *shadowed, QSizeF(8, 8), LayerRenderContext{});
    // 255 * 0.5 is about 128: the opacity reaches the body although the fill is 0. Applying the
    // fill as well would leave nothing to see.
    EXPECT_NEAR(image.pixelColor(4, 4).alpha(), 128, 1);
}

TEST(LayerTreePainterTest, AFrameShowsItsSecondChildThroughItsFirstAndNoMore) {
    GroupFields frame;
    frame.isFrame = true;
    const LayerPtr shape = solid("shape", QRectF(0, 0, 10, 10), 0xFFFFFFFFu);
    // Twice as wide as the shape: x = 5 lies in both, x = 15 only in the content and the third
    // child. White, green and red tell which child painted a pixel.
    const LayerPtr content = solid("content", QRectF(0, 0, 20, 10), 0xFF00FF00u);
    const LayerPtr third = solid("third", QRectF(0, 0, 20, 10), 0xFFFF0000u);
    const LayerPtr framed = group("f", {shape, content, third}, [](LayerCommon&) {}, frame);
    const QImage out = test::composite({framed}, QSize(20, 10));
    EXPECT_EQ(out.pixelColor(5, 5).rgba(), 0xFF00FF00u) << "the content inside the shape; the third child unpainted";
    EXPECT_EQ(out.pixelColor(15, 5).alpha(), 0) << "nothing outside the shape";
    // With no second child there is nothing to clip, so the only child is painted itself, out to x
    // = 15, instead of serving as a shape.
    const LayerPtr single = group("f1", {content}, [](LayerCommon&) {}, frame);
    EXPECT_EQ(test::composite({single}, QSize(20, 10)).pixelColor(15, 5).rgba(), 0xFF00FF00u)
        << "a lone child paints unclipped";
}

TEST(LayerTreePainterTest, SkipsHiddenEmptyAndEditedLayers) {
    const LayerPtr hidden = solid("h", QRectF(0, 0, 4, 4), 0xFFFF0000u, [](LayerCommon& c) { c.isVisible = false; });
    const LayerPtr plain = solid("p", QRectF(0, 0, 4, 4), 0xFFFF0000u);
    EXPECT_EQ(test::composite({hidden}, QSize(4, 4)).pixelColor(1, 1).alpha(), 0);
    SiblingPaintOptions editing;
    // The layer is left out by its id. The last check paints the same layer without this option,
    // which shows that the id alone made it disappear.
    editing.editingLayerId = "p";
    EXPECT_EQ(test::composite({plain}, QSize(4, 4), editing).pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(test::composite({plain}, QSize(4, 4)).pixelColor(1, 1).rgba(), 0xFFFF0000u);
}

TEST(LayerTreePainterTest, AGroupInMultiplyBlendsItsChildrenAsOne) {
    // The backdrop (128, 128, 255) times red gives (128, 0, 0), and times yellow (128, 128, 0). At
    // x = 3 yellow covers red inside the group before the group is multiplied; multiplying the
    // children one by one would leave (128, 0, 0) there.
    const LayerPtr below = solid("below", QRectF(0, 0, 4, 4), 0xFF8080FFu);
    const LayerPtr multiplied = group("g", {solid("a", QRectF(0, 0, 4, 4), 0xFFFF0000u), solid("b", QRectF(2, 0, 2, 4), 0xFFFFFF00u)},
                                      [](LayerCommon& c) { c.blendMode = BlendMode::multiply; });
    const QImage out = test::composite({below, multiplied}, QSize(4, 4));
    EXPECT_EQ(out.pixelColor(0, 0).rgba(), 0xFF800000u);
    EXPECT_EQ(out.pixelColor(3, 0).rgba(), 0xFF808000u);
}

// Two 4 x 4 frames of 100 ms, red then green, made by ImageMagick.
QByteArray twoFrameGif() {
    QTemporaryDir dir;
    const QString path = dir.filePath("anim.gif");
    QProcess convert;
    // ImageMagick counts the delay in hundredths of a second, so 10 is the 100 ms the layer is
    // told for each frame.
    convert.start("convert", {"-delay", "10", "-size", "4x4", "xc:red", "xc:lime", "-loop", "0", path});
    // waitForFinished is false if the program did not start or ran out of time; the exit code is
    // looked at only after it ended. An empty array reports each failure, and the caller asserts
    // on it.
    if (!convert.waitForFinished(60000) || convert.exitCode() != 0) return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(LayerTreePainterTest, APlayingAnimationPaintsTheFrameOfTheContextsTimeAndAsksForTheNext) {
    // The painter is registered by layer kind and must be in place before the first paint below.
    setLayerBodyPainter(AnimatedImageLayer::kind, paintImageLayerBody);
    // Blue occurs in neither GIF frame nor in the export's yellow one, so the colour of one pixel
    // names the picture that was painted.
    QImage posterImage(4, 4, QImage::Format_ARGB32);
    posterImage.fill(Qt::blue);
    const QByteArray gif = twoFrameGif();
    ASSERT_FALSE(gif.isEmpty()) << "ImageMagick made no GIF";
    const auto layer = std::make_shared<AnimatedImageLayer>(test::commonOf("anim", QRectF(0, 0, 4, 4)), gif,
                                                            test::pngOf(posterImage), std::vector<int>{100, 100}, 0, 1, true);
    std::vector<std::int64_t> asked;
    CompositorSeams seams = CompositorSeams::current();
    seams.scheduleRepaintIn = [&asked](std::int64_t ms) { asked.push_back(ms); };
    const SeamScope scope(seams);
    LayerRenderContext context;
    // Frame 0 lasts from 0 to 100 ms and frame 1 from 100 to 200, so 130 falls in the second, with
    // 200 - 130 = 70 ms left.
    context.playbackMs = 130;
    // The frame due at 130 ms is frame 1: painting shows the previous frame (or the poster) while
    // the cache steps its decoder there, and repaints once it lands.
    QImage image;
    // Bounded by time, not tries: each paint may post an event, so a count of tries can run out
    // before a busy machine schedules the decoder at all.
    QEventLoop loop;
    for (const QDeadlineTimer deadline(60000);;) {
        // Each attempt asks for a repaint afresh. Clearing first leaves only the requests of the
        // last paint, which the check after the loop compares with a single 70.
        asked.clear();
        image = test::transparent(QSize(4, 4));
        Canvas canvas(image);
        paintLayerTree(canvas, *layer, QSizeF(4, 4), context);
        // Tested after painting, so there is at least one attempt. When time runs out the loop
        // also ends here, and the checks below report the failure instead of the test hanging.
        if (image.pixelColor(1, 1).rgba() == 0xFF00FF00u || deadline.hasExpired()) break;
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(asked, (std::vector<std::int64_t>{70})) << "the next frame is due in 70 ms";
    EXPECT_EQ(image.pixelColor(1, 1).rgba(), 0xFF00FF00u) << "the animation's second frame, not the poster";

    struct OneFrame : AnimatedFrameSource {
        std::shared_ptr<const QImage> frame;
        // Answers for this layer's id alone and gives null for others, so a lookup under a wrong
        // id could not yield yellow.
        std::shared_ptr<const QImage> frameOf(const std::string& id) const override { return id == "anim" ? frame : nullptr; }
    };
    auto frames = std::make_shared<OneFrame>();
    QImage yellow(4, 4, QImage::Format_RGBA8888_Premultiplied);
    yellow.fill(Qt::yellow);
    frames->frame = std::make_shared<const QImage>(yellow);
    // The playback time stays at 130 and the green frame has already been shown, so yellow proves
    // that the export's source goes before the cached animation.
    context.exportFrames = frames;
    asked.clear();
    image = test::transparent(QSize(4, 4));
    {
        Canvas canvas(image);
        paintLayerTree(canvas, *layer, QSizeF(4, 4), context);
    }
    EXPECT_EQ(image.pixelColor(1, 1).rgba(), 0xFFFFFF00u) << "an export's frame wins";
    EXPECT_TRUE(asked.empty()) << "an export asks for no repaint";
    // The poster's decode, started while the second frame was still on its way, may still run on
    // a busy machine: it ends before the test does, or the leak checker finds its suspended work.
    // The event loop runs in real time until then: spinning through pending events alone ended
    // the wait at once under the sanitizers.
    const QDeadlineTimer cap(100000);
    while (!ImageLayerCache::instance().contains("anim") && !cap.hasExpired()) {
        // The timer ends exec after 50 ms, so the condition is tested again at that pace even if
        // no other event arrives.
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The loop also ends when the cap expires; this check tells the two endings apart.
    EXPECT_TRUE(ImageLayerCache::instance().contains("anim")) << "the poster's decode ended";
}

}  // namespace
}  // namespace vd
