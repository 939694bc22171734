// Glass finishes and magnifiers as start-up plugs them in, recorded and played back on the render
// executor: the backdrop they are painted over is recorded with the layers below and rastered
// where the picture plays, once for all its readers, and the played picture is the direct
// paint's, byte for byte.
#include "engine/compositor/compositor_test_support.h"
#include "engine/compositor/layer_compositor_install.h"
#include "engine/effects/layer_effect_cache.h"
#include "engine/filters/programs/glass_shaders.h"
#include "engine/image/backdrop/backdrop_snapshot_cache.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/picture.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "layers/materials/layer_material.h"
#include "layers/overlay/magnifier_layer.h"
#include "support/keep_for_look.h"
#include "vireldeck_app/app/effect_renderer_installs.h"
#include "vireldeck_app/app/magnifier_installs.h"
#include "vireldeck_app/app/material_installs.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

constexpr QSize kDesign(96, 80);

QImage checkers() {
    QImage image(kDesign, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, (x / 6 + y / 6) % 2 ? 0xFFE04020u : 0xFF20A040u);
    return image;
}

std::vector<LayerPtr> design() {
    const auto withGlass = [](LayerCommon& common) {
        common.material = LayerMaterial(GlassMaterial{.blurSigma = 3, .edgeHighlight = 0.6, .thicknessPx = 4});
        common.effects = {LayerEffect(DropShadowEffect{})};
    };
    return {test::picture("below", QRectF(QPointF(0, 0), QSizeF(kDesign)), checkers(), [](LayerCommon&) {}),
            test::solid("pane", QRectF(12, 10, 40, 32), 0x80FFFFFFu, withGlass),
            std::make_shared<MagnifierLayer>(test::commonOf("lens", QRectF(44, 30, 40, 40)),
                                             MagnifierFields{.zoom = 2.5, .refraction = 1})};
}

QImage painted(const std::vector<LayerPtr>& layers, const LayerRenderContext& context) {
    QImage image(kDesign, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    paintLayerSiblings(canvas, layers, QSizeF(kDesign), context);
    return image;
}

Picture recorded(const std::vector<LayerPtr>& layers) {
    PictureRecorder recorder;
    {
        Canvas canvas(recorder);
        paintLayerSiblings(canvas, layers, QSizeF(kDesign), LayerRenderContext{});
    }
    return recorder.endRecording();
}

TEST(RecordedBackdrops, GlassAndMagnifiersRasterTheirBackdropsWhereThePicturePlays) {
    registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
    installLayerCompositor();
    installEffectRenderer();
    installMaterialRenderer();
    installMagnifierPainting();
    GlassRefractionShader::instance().ensureReady();
    LiquidGlassShader::instance().ensureReady();
    BackdropSnapshotCache& snapshots = BackdropSnapshotCache::instance();
    LayerEffectCache& passes = LayerEffectCache::instance();
    snapshots.clear();
    passes.clear();
    const std::vector<LayerPtr> layers = design();

    const Picture first = recorded(layers);
    EXPECT_EQ(snapshots.size(), 0u) << "recording rasters no backdrop";
    EXPECT_EQ(passes.entryCount(), 0u) << "nor any pass of the glass";
    const QImage played = QCoro::waitFor(first.toImageAsync(kDesign.width(), kDesign.height()));
    EXPECT_EQ(snapshots.size(), 2u) << "the playback kept the pane's and the lens's backdrops";
    EXPECT_GT(passes.entryCount(), 0u) << "and the pane's passes";
    LayerRenderContext bypass;
    bypass.bypassLayerCaches = true;
    const QImage direct = painted(layers, bypass);
    test::keepForLook(played, "recorded_backdrops");
    EXPECT_EQ(played, direct) << "the playback paints what a direct paint does";
    EXPECT_NE(direct, painted({layers[0]}, bypass)) << "the pane and the lens show";

    // Recorded again over the kept backdrops, the pane finds its passes under the key they were
    // kept by: no new ones are painted.
    const std::size_t kept = passes.entryCount();
    const Picture second = recorded(layers);
    EXPECT_EQ(QCoro::waitFor(second.toImageAsync(kDesign.width(), kDesign.height())), direct);
    EXPECT_EQ(passes.entryCount(), kept) << "the kept passes served";
    snapshots.clear();
    passes.clear();
}

}  // namespace
}  // namespace vd
