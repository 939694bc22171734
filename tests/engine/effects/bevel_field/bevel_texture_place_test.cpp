// A bevel's pattern through the effect renderer and its pass cache: a pattern linked to the layer
// moves with it, an unlinked one stays where it lies in the document, so a moved layer is drawn as
// a fresh render draws it, never from the pass images of its old place.
#include "engine/effects/bevel_field/bevel_field_cache.h"
#include "engine/effects/bevel_field/effect_settle_loop.h"

#include "engine/effects/bevel/bevel_emboss_painter.h"
#include "engine/effects/effect_seams.h"
#include "engine/effects/effect_support.h"
#include "engine/effects/layer_effect_cache.h"
#include "engine/image/textures/material_texture_cache.h"
#include "framework/canvas/canvas.h"
#include "support/keep_for_look.h"
#include "support/pixels_apart.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace vd {
namespace {

constexpr QSize kCanvas(160, 112);
// A shipped name with no picture: the cache paints a marble in its place.
constexpr const char* kPattern = "bevel-place-marble";

LayerPtr texturedSquare(bool linked, QPointF translation, QPointF boundsAt) {
    BevelTexture texture;
    texture.pattern = kPattern;
    texture.seamless = false;
    texture.scale = 40;
    texture.depth = 400;
    texture.linkWithLayer = linked;
    BevelEmbossEffect bevel{.size = 6, .soften = 0, .useGlobalLight = false};
    bevel.texture = texture;
    auto layer = test::squareWith({LayerEffect(bevel)}, QRectF(boundsAt, QSizeF(64, 64)), 0xFF808080u, "placed");
    LayerCommon common = layer->common();
    common.transform = glm::translate(glm::dmat4(1), glm::dvec3(translation.x(), translation.y(), 0));
    return layer->copyWithCommon(std::move(common));
}

// The layer drawn where its transform puts it, as the compositor draws it.
QImage drawn(const EditorLayer& layer, bool bypassCache) {
    QImage image = test::blank(kCanvas.width(), kCanvas.height());
    Canvas canvas(image);
    const auto& t = layer.common().transform;
    canvas.translate(t[3][0], t[3][1]);
    const LayerRenderContext context;
    renderWithEffects(canvas, EffectRenderRequest{.layer = layer, .context = context, .bypassCache = bypassCache});
    return image;
}

class BevelTexturePlace : public ::testing::Test {
  protected:
    void SetUp() override {
        registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
        _saved = EffectSeams::current();
        EffectSeams seams = _saved;
        seams.prepareBevel = prepareBevelEmboss;
        seams.bevelTag = bevelCacheTag;
        EffectSeams::install(std::move(seams));
        BevelFieldCache::instance().clear();
        LayerEffectCache::instance().clear();
        test::settle(MaterialTextureCache::instance().ensure(kPattern));
    }
    void TearDown() override {
        EffectSeams::install(_saved);
        BevelFieldCache::instance().clear();
        LayerEffectCache::instance().clear();
    }

    EffectSeams _saved;
};

TEST_F(BevelTexturePlace, AMovedLayerIsDrawnAsAFreshRenderDrawsIt) {
    const struct {
        const char* name;
        bool linked;
        QPointF translation, boundsAt;
    } moves[] = {
        {"an unlinked pattern, moved by the transform", false, {37, 0}, {16, 16}},
        {"an unlinked pattern, moved by the bounds", false, {0, 0}, {53, 27}},
        {"a linked pattern, moved by the transform", true, {37, 0}, {16, 16}},
    };
    for (const auto& move : moves) {
        LayerEffectCache::instance().clear();
        const LayerPtr before = texturedSquare(move.linked, {0, 0}, {16, 16});
        // Final renders wait for the bevel's field; the first one fills the pass cache.
        const QImage first =
            test::settle(settleEffectInputs([&]() -> Task<QImage> { co_return drawn(*before, false); }, {}));
        const std::size_t kept = LayerEffectCache::instance().entryCount();
        const LayerPtr after = texturedSquare(move.linked, move.translation, move.boundsAt);
        const QImage cached = drawn(*after, false), fresh = drawn(*after, true);
        // Only a linked pattern's move may reuse the pass images of the old place.
        EXPECT_EQ(LayerEffectCache::instance().entryCount() == kept, move.linked) << move.name;
        test::keepForLook(first, QString("bevel_place_before_%1").arg(move.linked));
        test::keepForLook(cached, QString("bevel_place_after_%1").arg(move.linked));
        EXPECT_GT(test::pixelsApart(first, test::blank(kCanvas.width(), kCanvas.height()), 0, true), 0) << move.name;
        EXPECT_EQ(test::pixelsApart(cached, fresh, 1, true), 0) << move.name;
    }
}

}  // namespace
}  // namespace vd
