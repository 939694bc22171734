// A layer's effects recorded and played back on the render executor: the passes are painted where
// the picture plays, not while it records, the bevel's field and the stroke's traced edge are asked
// for from there, and the played picture is the direct paint's, byte for byte.
#include "engine/effects/bevel_field/bevel_field_cache.h"
#include "engine/effects/bevel_field/effect_settle_loop.h"

#include "engine/effects/bevel/bevel_emboss_painter.h"
#include "engine/effects/effect_seams.h"
#include "engine/effects/effect_support.h"
#include "engine/effects/layer_effect_cache.h"
#include "engine/effects/stroke_contour/stroke_contour_cache.h"
#include "engine/effects/stroke_contour/stroke_effect_painter.h"
#include "framework/canvas/canvas.h"
#include "support/keep_for_look.h"
#include "support/pixels_apart.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vd {
namespace {

// The styled square spans 40 to 112 across and 32 to 88 down, which leaves at least 32 pixels on
// each side for the shadow, the glow and the stroke.
constexpr QSize kStyledCanvas(160, 136);

LayerPtr styledSquare(const StrokeEffect& stroke) {
    DropShadowEffect shadow;
    shadow.blur = 10;
    shadow.offset = {0, 6};
    return test::squareWith({LayerEffect(shadow), LayerEffect(OuterGlowEffect{}), LayerEffect(stroke),
                             LayerEffect(BevelEmbossEffect{.size = 8, .useGlobalLight = false})},
                            QRectF(40, 32, 72, 56), 0xFF3070E0u, "styled");
}

// Handed to settleEffectInputs as its second argument, so the stroke contour cache settles its
// traced edges around the same render that waits for bevel fields.
Task<QImage> strokeSettled(const EffectRender& render) {
    return StrokeContourCache::instance().renderSettled(render);
}

// Requests an earlier playback left for the UI thread go first, so they cannot serve the next one.
void clearCaches() {
    // Landing comes before clearing: what the posted requests put into the caches is then thrown
    // away with the rest. In the other order they would refill a cache just emptied.
    BevelFieldCache::instance().landPosted();
    StrokeContourCache::instance().landPosted();
    BevelFieldCache::instance().clear();
    StrokeContourCache::instance().clear();
    LayerEffectCache::instance().clear();
}

Picture recorded(const EditorLayer& layer) {
    PictureRecorder recorder;
    Canvas canvas(recorder);
    // The context is gone when this function returns, while the picture plays later, so the
    // playback cannot lean on a reference to it.
    const LayerRenderContext context;
    renderWithEffects(canvas, EffectRenderRequest{.layer = layer, .context = context});
    return recorder.endRecording();
}

class RecordedEffects : public ::testing::Test {
  protected:
    void SetUp() override {
        registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
        _saved = EffectSeams::current();
        // Starts from the installed seams and replaces only those these tests need; the saved set
        // goes back in TearDown.
        EffectSeams seams = _saved;
        seams.prepareBevel = prepareBevelEmboss;
        seams.bevelTag = bevelCacheTag;
        seams.strokeDashTag = strokeDashCacheTag;
        // A lookup by layer id and raster scale: the dashed stroke gets its traced edge from the
        // same cache that strokeSettled waits on.
        seams.tracedEdge = [](const StrokeContourContext& context) {
            return StrokeContourCache::instance().lookup(
                StrokeContourCache::keyFor(context.layerId, context.rasterScale));
        };
        // Wraps the real stroke painter in two stages. The outer function prepares the stroke when
        // the plan is made; the inner one runs when the pass is painted and notes whether that
        // happened on the test's thread.
        seams.prepareStroke = [this](const StrokeEffect& stroke, const StrokeContourContext* context) {
            return [this, paint = prepareStrokeEffect(stroke, context)](Canvas& canvas, const QImage& silhouette,
                                                                        QPointF offset) {
                if (std::this_thread::get_id() == _recordingThread) _strokedWhileRecording = true;
                paint(canvas, silhouette, offset);
            };
        };
        EffectSeams::install(std::move(seams));
        clearCaches();
    }
    void TearDown() override {
        // The installed stroke seam points at this fixture, so it is taken out before the fixture
        // goes away.
        EffectSeams::install(_saved);
        clearCaches();
    }

    EffectSeams _saved;
    // Taken while the fixture is constructed, on the thread that then runs the test body and
    // records the pictures.
    const std::thread::id _recordingThread = std::this_thread::get_id();
    // Atomic because the painter may set it on the render executor while the test reads it on its
    // own thread.
    std::atomic<bool> _strokedWhileRecording = false;
};

TEST_F(RecordedEffects, PlayBackWhereThePicturePlaysAsTheyPaintDirectly) {
    const int w = kStyledCanvas.width(), h = kStyledCanvas.height();
    const struct {
        const char* name;
        StrokeEffect stroke;
    } cases[] = {
        {"a solid stroke", StrokeEffect{.width = 4}},
        {"a dashed stroke off the traced edge",
         StrokeEffect{.width = 3, .dashStyle = StrokeDashStyle::dashed, .offset = 4}},
    };
    for (const auto& each : cases) {
        clearCaches();
        // Reset for each case, since the direct paint further down runs on the recording thread
        // and can set the flag.
        _strokedWhileRecording = false;
        const LayerPtr layer = styledSquare(each.stroke);
        const Picture once = recorded(*layer);
        EXPECT_EQ(LayerEffectCache::instance().entryCount(), 0u) << each.name << ": recording paints no pass";
        // The first playback starts from empty caches and is not repeated, so it shows the layer
        // before its field has landed. It is kept for comparison with the settled picture.
        const QImage unsettled = QCoro::waitFor(once.toImageAsync(w, h));
        EXPECT_FALSE(_strokedWhileRecording) << each.name << ": the passes were painted where the picture played";
        EXPECT_GT(LayerEffectCache::instance().entryCount(), 0u) << each.name << ": the playback kept its passes";

        // From empty caches, the field and the trace asked for by the playback are waited for and painted.
        clearCaches();
        // Each settle pass records the layer anew and plays it, so a field or trace that landed
        // after one pass is picked up by the next.
        const QImage played = test::settle(settleEffectInputs(
            [&]() -> Task<QImage> { co_return co_await recorded(*layer).toImageAsync(w, h); }, strokeSettled));
        // Painted after the settled playback, when the field and the trace are already in their
        // caches. With empty caches it would be an unsettled picture and the comparison would mean
        // nothing.
        const QImage direct = test::renderLayer(*layer, kStyledCanvas);
        test::keepForLook(played, QString("recorded_effects_%1").arg(each.stroke.offset));
        EXPECT_EQ(test::pixelsApart(played, direct, 0, true), 0)
            << each.name << ": the playback paints what a direct paint does";
        // Guards the equality above: if neither picture had its bevel, they would still match each
        // other, but they would also match the unsettled one.
        EXPECT_GT(test::pixelsApart(played, unsettled, 0, true), 0) << each.name << ": the settled picture differs";
        // No clearing before this recording, so the passes kept by the earlier renders are there
        // to be reused.
        EXPECT_EQ(QCoro::waitFor(recorded(*layer).toImageAsync(w, h)), direct)
            << each.name << ": a recording drawn from the kept passes paints the same";
    }
}

// A hollow layer's blended passes paint source-over copies of its bevel sides and stroke; each
// copy is painted, as the layer's own effects are.
TEST_F(RecordedEffects, AHollowLayersBlendedPassesPaintTheirBevelSidesAndStroke) {
    // Fill opacity 0 hides the body while its effects stay, which is what makes the pass plan
    // hollow.
    const auto hollow = [](std::vector<LayerEffect> effects) {
        LayerPtr layer = test::squareWith(std::move(effects), QRectF(40, 32, 72, 56), 0xFF3070E0u, "hollow");
        LayerCommon common = layer->common();
        common.fillOpacity = 0;
        return layer->copyWithCommon(std::move(common));
    };
    const LayerEffect bevel(BevelEmbossEffect{.size = 8, .useGlobalLight = false});
    // Multiply instead of source-over, so the stroke has to go through a blended pass of its own.
    const LayerEffect stroke(StrokeEffect{.blendMode = BlendMode::multiply, .width = 4});
    const auto settled = [&](const LayerPtr& layer) {
        return test::settle(settleEffectInputs(
            [&]() -> Task<QImage> {
                co_return co_await recorded(*layer).toImageAsync(kStyledCanvas.width(), kStyledCanvas.height());
            },
            strokeSettled));
    };
    const QImage both = settled(hollow({stroke, bevel}));
    test::keepForLook(both, "recorded_effects_hollow");
    // Each comparison leaves one effect out. If the bevel were lost in the combined picture, it
    // would equal the stroke alone, and the other way round for the stroke.
    EXPECT_GT(test::pixelsApart(both, settled(hollow({stroke})), 0, true), 0) << "the bevel's sides were painted";
    EXPECT_GT(test::pixelsApart(both, settled(hollow({bevel})), 0, true), 0) << "the stroke was painted";
}

}  // namespace
}  // namespace vd
