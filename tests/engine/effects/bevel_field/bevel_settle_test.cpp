/*
 * Renders a small bevelled square through the effect settle loop and counts the passes, which
 * shows whether the loop waits for a bevel field, paints again once it lands, and gives up in the
 * end. Each render paints with whatever is ready at that moment; the loop around it does the
 * waiting. The field cache and the bevel shader are process-wide, so the fixture resets both
 * around each test, and a replacement field computation or a forced load failure must be set
 * before the first render. A last test paints a sheet of styles and techniques with the same
 * pieces.
 */
#include "support/keep_for_look.h"
#include "engine/effects/bevel_field/bevel_field_cache.h"
#include "engine/effects/bevel_field/bevel_field_codec.h"
#include "engine/effects/bevel_field/effect_settle_loop.h"

#include "engine/effects/bevel/bevel_emboss_painter.h"
#include "engine/effects/bevel/bevel_shader.h"
#include "engine/effects/effect_seams.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTimer>

namespace vd {
namespace {

// Side of the silhouette image. The cards are 32 wider and draw it at (16, 16), so each side keeps
// a 16 pixel margin.
constexpr int kSide = 48;

QImage squareSilhouette() {
    QImage image(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    // The square spans 8 to 40 on both axes, leaving 8 clear pixels inside the image. On the card
    // it therefore covers 24 to 56.
    canvas.drawRect(QRectF(8, 8, 32, 32), Paint::fill(0xFF3070C0u));
    return image;
}

// One render: the square and its bevel on a grey card, counted.
struct CountedRender {
    // The bevel carries its own angle instead of following the global light, so the lit and shaded
    // sides checked below depend on this value alone.
    BevelEmbossEffect effect{.size = 8, .soften = 0, .angle = 2.0944, .altitude = 30, .useGlobalLight = false};
    // The signature stays the same over the passes of one render, so a later pass can find the
    // field an earlier one asked for. TheCacheTagFollowsTheFieldsReadiness builds the same context
    // by hand; change the two together.
    std::string signature = "S1";
    int renders = 0;

    Task<QImage> operator()() {
        ++renders;
        const QImage silhouette = squareSilhouette();
        QImage image(kSide + 32, kSide + 32, QImage::Format_RGBA8888_Premultiplied);
        image.fill(0xFF808080u);
        Canvas canvas(image);
        canvas.drawImage(silhouette, QPointF(16, 16));
        paintBevelEmboss(canvas, effect, silhouette, QPointF(16, 16),
                         BevelContext{.layerId = "settle", .signature = signature, .rasterScale = 1}, {});
        // Nothing is awaited here: the picture is returned as it stands, with or without the
        // bevel, and settleEffectInputs decides whether to call again. Each call starts from a
        // fresh card, so passes do not pile up.
        co_return image;
    }
};

class BevelSettle : public ::testing::Test {
  protected:
    void SetUp() override {
        registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
        BevelShader::instance().resetForTesting();
        BevelFieldCache::instance().clear();
    }
    void TearDown() override {
        // An empty function removes the delayed computation. Without this a test's delay or
        // failure would carry over into the next one.
        BevelFieldCache::instance().setComputeForTesting({});
        BevelFieldCache::instance().clear();
        BevelShader::instance().forceLoadFailureForTesting(false);
        BevelShader::instance().resetForTesting();
    }
    // The render is captured by reference so that its counter is still readable by the caller
    // afterwards. That holds because settle returns only with the finished picture.
    static QImage settled(CountedRender& render, std::chrono::milliseconds timeout = kSettleTimeout) {
        return test::settle(settleEffectInputs([&render] { return render(); }, {}, timeout));
    }
    // The field lands delayMs after it was asked for (computed here, on the UI thread).
    static void delayFields(int delayMs, bool fail = false) {
        BevelFieldCache::instance().setComputeForTesting(
            [delayMs, fail](QByteArray rgba, int width, int height) -> Task<QByteArray> {
                OneShotGate gate;
                // The timer fires from the event loop, so even a delay of 1 ms cannot open the
                // gate before the render that asked has returned to it. The gate lives in the
                // suspended coroutine's frame.
                QTimer::singleShot(delayMs, [&gate] { gate.open(); });
                co_await gate;
                // Thrown after the wait, so the failure arrives later, just as a finished field
                // would, and not during the render.
                if (fail) throw std::runtime_error("always fails");
                co_return bevelFieldRgba(rgba, width, height);
            });
    }
};

TEST_F(BevelSettle, NothingDeferredRendersOnce) {
    CountedRender render;
    // A bevel of size 0 has no relief to compute, so no field is requested and the first picture
    // is final.
    render.effect.size = 0;
    settled(render);
    EXPECT_EQ(render.renders, 1);
}

TEST_F(BevelSettle, AFieldLandingLaterGivesASecondRenderWithTheBevel) {
    delayFields(300);
    CountedRender render;
    CountedRender bare;
    bare.effect.size = 0;
    // The baseline is the same square with a size 0 bevel, rendered once outside the settle loop,
    // so differences from it come from the relief alone.
    const QImage plain = test::settle(bare());
    const QImage image = settled(render);
    // The first pass finds no field and asks for it; the second paints with it.
    EXPECT_EQ(render.renders, 2);
    test::keepForLook(image, "bevel_settled");
    // Light from the upper left: the top-left band is lit, the bottom-right band is shaded.
    EXPECT_GT(qGray(image.pixel(16 + 10, 16 + 20)), qGray(plain.pixel(16 + 10, 16 + 20)) + 20);
    // In silhouette coordinates the body covers columns 8 to 39, so columns 10 and 37 both lie two
    // pixels inside its left and right edges, well within the 8 pixel bevel.
    EXPECT_LT(qGray(image.pixel(16 + 37, 16 + 28)), qGray(plain.pixel(16 + 37, 16 + 28)) - 10);
    // The plateau in the middle keeps the body's colour.
    EXPECT_NEAR(qGray(image.pixel(16 + 24, 16 + 24)), qGray(plain.pixel(16 + 24, 16 + 24)), 2);
}

TEST_F(BevelSettle, AFieldThatAlwaysFailsStopsAfterSixRenders) {
    delayFields(1, true);
    CountedRender render;
    settled(render);
    // A failed field is never ready, so each pass finds it missing again. The pass limit is what
    // ends the loop.
    EXPECT_EQ(render.renders, kMaxSettlePasses);
}

TEST_F(BevelSettle, ADeadProgramRendersOnce) {
    // Set after SetUp, whose reset would otherwise come later than the flag. With no program to
    // draw the bevel, waiting for a field would be pointless, and the loop stops after one pass.
    BevelShader::instance().forceLoadFailureForTesting(true);
    CountedRender render;
    settled(render);
    EXPECT_EQ(render.renders, 1);
}

TEST_F(BevelSettle, ATimedOutWaitRendersAgain) {
    delayFields(60'000);
    CountedRender render;
    // Even six waits of 50 ms add up to 300 ms, far short of the 60 seconds the field takes, so it
    // cannot land during the test.
    settled(render, std::chrono::milliseconds(50));
    EXPECT_EQ(render.renders, kMaxSettlePasses);
}

TEST_F(BevelSettle, TheCacheTagFollowsTheFieldsReadiness) {
    delayFields(1);
    const BevelContext context{.layerId = "settle", .signature = "S1", .rasterScale = 1};
    const std::vector<LayerEffect> effects{LayerEffect(BevelEmbossEffect{.size = 8})};
    // The shader is made ready before the first tag is taken, so the change seen at the end comes
    // from the field and not from the program loading.
    BevelShader::instance().ensureReady();
    const std::string before = bevelCacheTag(context, effects);
    CountedRender render;
    settled(render);
    EXPECT_NE(bevelCacheTag(context, effects), before);
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

// Five styles by three techniques, with a gloss contour and a profile contour, kept for the look.
TEST_F(BevelSettle, AGalleryOfStylesAndTechniques) {
    const BevelStyle styles[] = {BevelStyle::inner, BevelStyle::outer, BevelStyle::emboss, BevelStyle::pillow,
                                 BevelStyle::strokeEmboss};
    const BevelTechnique techniques[] = {BevelTechnique::smooth, BevelTechnique::chiselHard,
                                         BevelTechnique::chiselSoft};
    const int cell = kSide + 32;
    QImage gallery(cell * 5, cell * 3, QImage::Format_RGBA8888_Premultiplied);
    gallery.fill(0xFF808080u);
    // The stroke itself is not painted; the list is handed to the bevel painter, which the stroke
    // emboss style needs.
    const std::vector<LayerEffect> stroke{LayerEffect(StrokeEffect{.width = 6, .position = StrokePosition::outside})};
    int lit = 0;
    for (int s = 0; s < 5; ++s)
        for (int t = 0; t < 3; ++t) {
            CountedRender render;
            // A signature per cell, G0 to G14, keeps one cell from being served another's field:
            // style 3 with technique 2 is G11.
            render.signature = "G" + std::to_string(s * 3 + t);
            render.effect.style = styles[s];
            render.effect.technique = techniques[t];
            render.effect.glossContour = EffectContour({{0, 0}, {0.5, 1}, {1, 0}});
            if (t == 2) render.effect.contour = BevelContour(true, EffectContour({{0, 0}, {0.3, 0.8}, {1, 1}}));
            // Matches the size of the bevel to the 6 pixel stroke it is laid on.
            if (styles[s] == BevelStyle::strokeEmboss) render.effect.size = 6;
            const QImage image = test::settle(settleEffectInputs([&render, &stroke]() -> Task<QImage> {
                ++render.renders;
                const QImage silhouette = squareSilhouette();
                QImage out(kSide + 32, kSide + 32, QImage::Format_RGBA8888_Premultiplied);
                out.fill(0xFF808080u);
                Canvas canvas(out);
                canvas.drawImage(silhouette, QPointF(16, 16));
                paintBevelEmboss(canvas, render.effect, silhouette, QPointF(16, 16),
                                 BevelContext{.layerId = "gallery", .signature = render.signature, .rasterScale = 1},
                                 stroke);
                co_return out;
            }));
            Canvas canvas(gallery);
            canvas.drawImage(image, QPointF(s * cell, t * cell));
            // Adds one when the cell differs from the plain card in at least one pixel, so five
            // styles by three techniques must reach 15.
            lit += image != test::settle(CountedRender{.effect = BevelEmbossEffect{.size = 0}}());
        }
    // Scaling without a smoothing mode repeats pixels, so the 400 by 240 sheet becomes 1200 by 720
    // with its pixels still sharp.
    test::keepForLook(gallery.scaled(gallery.size() * 3), "bevel_gallery");
    EXPECT_EQ(lit, 15) << "every style and technique draws a relief";
}

}  // namespace
}  // namespace vd
