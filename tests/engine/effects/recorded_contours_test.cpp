// Glows and satins that paint through the contour map, recorded and played back on the render
// executor: their tables are looked up while the layer records, their passes are painted where
// the picture plays, and the played picture is the direct paint's, byte for byte.
#include "effect_support.h"
#include "engine/effects/contour_lut_textures.h"
#include "engine/effects/layer_effect_cache.h"
#include "framework/canvas/picture.h"
#include "layers/effects/contour/contour_preset.h"
#include "support/keep_for_look.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

constexpr QSize kContourCanvas(144, 128);

LayerPtr withFill(std::vector<LayerEffect> effects, double fillOpacity) {
    LayerPtr layer = test::squareWith(std::move(effects), QRectF(40, 32, 64, 56), 0xFF3070E0u, "contoured");
    LayerCommon common = layer->common();
    common.fillOpacity = fillOpacity;
    return layer->copyWithCommon(std::move(common));
}

TEST(RecordedContours, PaintWhereThePicturePlaysAsTheyPaintDirectly) {
    const EffectContour cone = contourPresetById("cone")->contour;
    const EffectContour ring = contourPresetById("ring")->contour;
    OuterGlowEffect glow{.fillStyle = SolidFill{0xFFFFD040u}, .blur = 10, .contour = cone};
    InnerGlowEffect centre{.source = GlowSource::center};
    SatinEffect satin{.blendMode = BlendMode::srcOver,
                      .fillStyle = SolidFill{0xFF102030u},
                      .contour = ring,
                      .contourAntiAliased = true};
    SatinEffect multiplied = satin;
    multiplied.blendMode = BlendMode::multiply;
    const struct {
        const char* name;
        LayerPtr layer;
    } cases[] = {
        {"a contoured outer glow, a glow from the centre and a satin", withFill({glow, centre, satin}, 1)},
        // The blended satin of a hollow layer paints in a pass of its own, from a source-over copy.
        {"a hollow layer's blended satin", withFill({glow, multiplied}, 0)},
    };
    for (const auto& each : cases) {
        LayerEffectCache::instance().clear();
        ContourLutTextures::instance().clear();
        registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
        PictureRecorder recorder;
        Canvas canvas(recorder);
        const LayerRenderContext context;
        renderWithEffects(canvas, EffectRenderRequest{.layer = *each.layer, .context = context});
        const Picture picture = recorder.endRecording();
        EXPECT_EQ(LayerEffectCache::instance().entryCount(), 0u) << each.name << ": recording paints no pass";
        // Tables the recording looked up are its own: dropping them on the UI thread changes nothing.
        ContourLutTextures::instance().clear();
        const QImage played = QCoro::waitFor(picture.toImageAsync(kContourCanvas.width(), kContourCanvas.height()));
        EXPECT_GT(LayerEffectCache::instance().entryCount(), 0u) << each.name << ": the playback kept its passes";
        const QImage direct = test::renderLayer(*each.layer, kContourCanvas);
        test::keepForLook(played, QString("recorded_contours_%1").arg(&each - cases));
        EXPECT_EQ(played, direct) << each.name << ": the playback paints what a direct paint does";
        EXPECT_NE(direct, test::renderLayer(*withFill({}, each.layer->common().fillOpacity), kContourCanvas))
            << each.name << ": the effects painted";
    }
}

}  // namespace
}  // namespace vd
