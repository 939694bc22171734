// A layer's effects recorded and played back on the render executor: the passes are painted where
// the picture plays, not while it records, the bevel's field is asked for from there, and the
// played picture is the direct paint's, byte for byte.
#include "engine/effects/bevel_field/bevel_field_cache.h"
#include "engine/effects/bevel_field/effect_settle_loop.h"

#include "engine/effects/bevel/bevel_emboss_painter.h"
#include "engine/effects/effect_seams.h"
#include "engine/effects/effect_support.h"
#include "engine/effects/layer_effect_cache.h"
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

constexpr QSize kStyledCanvas(160, 136);

LayerPtr styledSquare() {
    DropShadowEffect shadow;
    shadow.blur = 10;
    shadow.offset = {0, 6};
    return test::squareWith({LayerEffect(shadow), LayerEffect(OuterGlowEffect{}), LayerEffect(StrokeEffect{.width = 4}),
                             LayerEffect(BevelEmbossEffect{.size = 8, .useGlobalLight = false})},
                            QRectF(40, 32, 72, 56), 0xFF3070E0u, "styled");
}

Picture recorded(const EditorLayer& layer) {
    PictureRecorder recorder;
    Canvas canvas(recorder);
    const LayerRenderContext context;
    renderWithEffects(canvas, EffectRenderRequest{.layer = layer, .context = context});
    return recorder.endRecording();
}

class RecordedEffects : public ::testing::Test {
  protected:
    void SetUp() override {
        registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
        _saved = EffectSeams::current();
        EffectSeams seams = _saved;
        seams.prepareBevel = prepareBevelEmboss;
        seams.bevelTag = bevelCacheTag;
        seams.paintStroke = [this](Canvas& canvas, const StrokeEffect& stroke, const QImage& silhouette, QPointF offset,
                                   const StrokeContourContext* context) {
            if (std::this_thread::get_id() == _recordingThread) _strokedWhileRecording = true;
            paintStrokeEffect(canvas, stroke, silhouette, offset, context);
        };
        EffectSeams::install(std::move(seams));
        BevelFieldCache::instance().clear();
        LayerEffectCache::instance().clear();
    }
    void TearDown() override {
        EffectSeams::install(_saved);
        BevelFieldCache::instance().clear();
        LayerEffectCache::instance().clear();
    }

    EffectSeams _saved;
    const std::thread::id _recordingThread = std::this_thread::get_id();
    std::atomic<bool> _strokedWhileRecording = false;
};

TEST_F(RecordedEffects, PlayBackWhereThePicturePlaysAsTheyPaintDirectly) {
    const LayerPtr layer = styledSquare();
    const Picture once = recorded(*layer);
    EXPECT_EQ(LayerEffectCache::instance().entryCount(), 0u) << "recording paints no pass";
    const QImage unsettled = QCoro::waitFor(once.toImageAsync(kStyledCanvas.width(), kStyledCanvas.height()));
    EXPECT_FALSE(_strokedWhileRecording) << "the passes were painted where the picture played";
    EXPECT_GT(LayerEffectCache::instance().entryCount(), 0u) << "the playback kept its passes";

    // From empty caches, the field asked for by the playback is waited for and painted.
    BevelFieldCache::instance().clear();
    LayerEffectCache::instance().clear();
    const QImage played = test::settle(settleEffectInputs([&]() -> Task<QImage> {
        co_return co_await recorded(*layer).toImageAsync(kStyledCanvas.width(), kStyledCanvas.height());
    }));
    const QImage direct = test::renderLayer(*layer, kStyledCanvas);
    test::keepForLook(played, "recorded_effects_played");
    EXPECT_EQ(test::pixelsApart(played, direct, 0, true), 0) << "the playback paints what a direct paint does";
    EXPECT_GT(test::pixelsApart(played, unsettled, 0, true), 0) << "the settled picture shows the bevel";
    EXPECT_EQ(QCoro::waitFor(recorded(*layer).toImageAsync(kStyledCanvas.width(), kStyledCanvas.height())), direct)
        << "a recording drawn from the kept passes paints the same";
}

}  // namespace
}  // namespace vd
