// Effects nested inside one another through the compositor: sixty-three groups, each with a drop
// shadow, around one square. Each level's pass images stay while the levels inside it paint, so
// together they are held to the nesting's budget: deeper levels paint at a lower raster scale or
// without their effects, and the picture keeps the square and the outer shadows.
#include "engine/effects/nested_effect_budget.h"
#include "engine/effects/effect_support.h"
#include "engine/effects/layer_effect_cache.h"

#include "engine/compositor/compositor_seams.h"
#include "engine/compositor/layer_tree_painter.h"
#include "layers/group/group_layer.h"
#include "support/keep_for_look.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

constexpr int kLevels = 63;
constexpr QSize kDocument(320, 320);

LayerPtr nestedShadows() {
    LayerPtr inner = test::squareWith({}, QRectF(16, 16, 256, 256), 0xFF2060D0u, "core");
    for (int level = 0; level < kLevels; ++level) {
        LayerCommon common;
        common.id = "level" + std::to_string(level);
        common.effects = {LayerEffect(DropShadowEffect{.opacity = 0.3, .offset = {2, 2}, .blur = 1})};
        inner = std::make_shared<GroupLayer>(std::move(common), std::vector<LayerPtr>{inner});
    }
    return inner;
}

QImage painted(const EditorLayer& layer) {
    QImage image = test::blank(kDocument.width(), kDocument.height());
    Canvas canvas(image);
    LayerRenderContext context;
    context.documentWidth = kDocument.width();
    context.documentHeight = kDocument.height();
    paintLayerTree(canvas, layer, QSizeF(kDocument), context);
    return image;
}

class NestedEffectBudgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
        _saved = CompositorSeams::current();
        CompositorSeams seams = _saved;
        seams.renderWithEffects = [](Canvas& canvas, const EffectPaintRequest& request) {
            const EffectBodyPainter body = request.body;
            renderWithEffects(canvas, EffectRenderRequest{.layer = request.layer,
                                                          .context = request.context,
                                                          .bypassCache = true,
                                                          .blitOpacity = request.blitOpacity,
                                                          .body = &body});
        };
        CompositorSeams::install(std::move(seams));
    }
    void TearDown() override {
        CompositorSeams::install(_saved);
        NestedEffectBudget::setCapForTesting(0);
        LayerEffectCache::instance().clear();
    }

    CompositorSeams _saved;
};

TEST_F(NestedEffectBudgetTest, SixtyThreeNestedShadowsHoldNoMoreThanTheBudget) {
    const LayerPtr tree = nestedShadows();
    NestedEffectBudget::resetPeakForTesting();
    const QImage whole = painted(*tree);
    const std::int64_t unbounded = NestedEffectBudget::peakForTesting();
    EXPECT_LE(unbounded, NestedEffectBudget::kCapBytes);

    const std::int64_t cap = unbounded / 8;
    NestedEffectBudget::setCapForTesting(cap);
    NestedEffectBudget::resetPeakForTesting();
    const QImage held = painted(*tree);
    test::keepForLook(held, "nested_shadows_within_budget");
    EXPECT_LE(NestedEffectBudget::peakForTesting(), cap);
    EXPECT_EQ(held.pixel(160, 160), whole.pixel(160, 160)) << "the square shows";
    // Below and right of the square the outermost level's shadow still darkens.
    EXPECT_GT(qAlpha(held.pixel(273, 273)), 0);
    EXPECT_NEAR(qAlpha(held.pixel(273, 273)), qAlpha(whole.pixel(273, 273)), 16);
}

}  // namespace
}  // namespace vd
