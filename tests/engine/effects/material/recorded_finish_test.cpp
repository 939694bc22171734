// A layer's finish recorded with its effects and played back on the render executor: the passes,
// the finish among them, are painted where the picture plays, from a copy of the backdrop and the
// textures looked up while recording, and the played picture is the direct paint's, byte for byte.
#include "engine/effects/material/material_renderer.h"

#include "engine/effects/effect_support.h"
#include "engine/effects/recorded_passes_fixture.h"
#include "engine/filters/programs/glass_shaders.h"
#include "engine/filters/programs/texture_lighting_shader.h"
#include "engine/image/textures/material_texture_cache.h"
#include "framework/canvas/canvas.h"
#include "layers/materials/layer_material.h"
#include "support/keep_for_look.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

#include <memory>

namespace vd {
namespace {

constexpr QSize kFinishCanvas(128, 112);

// The drop shadow gives the layer a pass besides its finish. The material goes in through a copy
// of the common fields, since squareWith does not take one. Every layer made here has the id
// "done", so the cache must be cleared between them.
LayerPtr finished(LayerMaterial material) {
    LayerPtr layer = test::squareWith({LayerEffect(DropShadowEffect{})}, QRectF(24, 20, 72, 56), 0xFF3070E0u, "done");
    LayerCommon common = layer->common();
    common.material = std::move(material);
    return layer->copyWithCommon(std::move(common));
}

// Opaque squares of 8 pixels in two colours, changing along both axes, so a backdrop that is
// shifted either way shows up in the comparison.
QImage striped() {
    QImage image = test::blank(kFinishCanvas.width(), kFinishCanvas.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, (x / 8 + y / 8) % 2 ? 0xFFE04020u : 0xFF20A040u);
    return image;
}

class RecordedFinish : public test::RecordedPassesTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first; the seams installed below start from its saved set.
        RecordedPassesTest::SetUp();
        registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
        GlassRefractionShader::instance().ensureReady();
        TextureLightingShader::instance().ensureReady();
        // Copies all the saved seams and replaces one. The real prepare still does the work, and
        // its result passes through watched so that painting during recording can be noticed. The
        // lambda holds this fixture, so the seam must not be used after the fixture is gone.
        EffectSeams seams = _saved;
        seams.prepareMaterial = [this](const LayerMaterial& material, const EffectBackdrop* backdrop,
                                       double rasterScale, bool isText) {
            return watched(MaterialRenderer::prepare(material, backdrop, rasterScale, isText));
        };
        EffectSeams::install(std::move(seams));
    }
};

// Shipped textures that are not there load as painted stand-ins.
constexpr const char* kWood = "textures/oak_wood.png";
constexpr const char* kWoodNormal = "textures/oak_wood_normal.png";

// Called for every finish, because each round ends by making the cache forget both textures.
// ASSERT_TRUE needs a function that returns void.
void loadTextures() {
    for (const char* key : {kWood, kWoodNormal})
        ASSERT_TRUE(test::settle(MaterialTextureCache::instance().ensure(key)));
}

TEST_F(RecordedFinish, PlaysBackWhereThePicturePlaysAsItPaintsDirectly) {
    const struct {
        const char* name;
        LayerMaterial material;
    } finishes[] = {
        {"metal", LayerMaterial(MetalMaterial{})},
        {"glass", LayerMaterial(GlassMaterial{.blurSigma = 4, .edgeHighlight = 0.6, .thicknessPx = 4})},
        {"texture", LayerMaterial(TextureMaterial{.textureAssetPath = kWood, .scale = 0.4, .rotationDeg = 20})},
        {"lit_texture",
         LayerMaterial(TextureMaterial{.textureAssetPath = kWood, .tintStrength = 0.3, .normalPath = kWoodNormal})},
    };
    const QRectF body(24, 20, 72, 56);
    for (const auto& [name, material] : finishes) {
        // Passes left by the finish before, under the same layer id, would break the check for 0
        // entries and could be drawn in place of new ones.
        LayerEffectCache::instance().clear();
        loadTextures();
        const LayerPtr layer = finished(material);
        const LayerRenderContext context;
        // Gone before the recording plays: the playback holds its own copy.
        auto backdrop = std::make_unique<EffectBackdrop>(
            EffectBackdrop{striped(), QRectF(QPointF(0, 0), QSizeF(kFinishCanvas)), body});
        // The request keeps a plain pointer to the backdrop and leaves the cache in use, which the
        // last check of the loop relies on.
        const EffectRenderRequest request{.layer = *layer, .context = context, .backdrop = backdrop.get()};
        PictureRecorder recorder;
        Canvas canvas(recorder);
        _paintedWhileRecording = 0;
        renderWithEffects(canvas, request);
        const Picture picture = recorder.endRecording();
        EXPECT_EQ(_paintedWhileRecording, 0) << name << ": recording paints no finish";
        EXPECT_EQ(LayerEffectCache::instance().entryCount(), 0u) << name << ": recording paints no pass";
        QImage direct = test::blank(kFinishCanvas.width(), kFinishCanvas.height());
        Canvas directCanvas(direct);
        // Painted while the backdrop and textures still exist. It bypasses the cache, as passes
        // stored here could be drawn by the playback, and the comparison would then prove nothing.
        renderWithEffects(
            directCanvas,
            EffectRenderRequest{.layer = *layer, .context = context, .bypassCache = true, .backdrop = backdrop.get()});
        backdrop.reset();
        // Dropped before the recording plays: the playback holds the pictures it looked up.
        MaterialTextureCache::instance().forget({kWood, kWoodNormal});
        // Waits until the picture has been played. By now the caller's backdrop is destroyed and
        // the textures are forgotten, so a playback that still needed either would not match.
        const QImage played = QCoro::waitFor(picture.toImageAsync(kFinishCanvas.width(), kFinishCanvas.height()));
        test::keepForLook(played, QString("recorded_finish_%1").arg(name));
        EXPECT_EQ(played, direct) << name << ": the playback paints what a direct paint does";
        // Recording left the cache empty and the direct paint bypassed it, so these entries can
        // come from the playback alone.
        EXPECT_GT(LayerEffectCache::instance().entryCount(), 0u) << name << ": the playback kept its passes";
    }
}

}  // namespace
}  // namespace vd
