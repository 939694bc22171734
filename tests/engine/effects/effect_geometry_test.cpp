// How far effects reach, fill opacity, the global light, pass plans and the raster scale.
#include "engine/compositor/canvas_render_context.h"
#include "effect_support.h"
#include "engine/effects/effect_pass_plan.h"
#include "engine/effects/effect_raster_scale.h"
#include "engine/effects/effect_reach.h"
#include "engine/effects/global_light_resolve.h"
#include "engine/effects/layer_fill_opacity.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

StrokeEffect outsideStroke(double width) {
    StrokeEffect stroke;
    stroke.width = width;
    stroke.position = StrokePosition::outside;
    return stroke;
}

TEST(EffectReach, EachKindReachesAsFarAsItPaints) {
    DropShadowEffect shadow;  // blur 8, offset (0, 4)
    DropShadowEffect disabled;
    // A blur of 100 would reach far, so the expected 0 shows that a disabled effect is skipped
    // before it is measured.
    disabled.isEnabled = false;
    disabled.blur = 100;
    BevelEmbossEffect outer;
    outer.style = BevelStyle::outer;
    BevelEmbossEffect softInner;
    softInner.soften = 2;
    ReflectionEffect mirror;  // waterline 1, gap 0, length 0.6
    StrokeEffect inside = outsideStroke(2);
    inside.position = StrokePosition::inside;
    inside.offset = -3;
    const struct {
        std::vector<LayerEffect> effects;
        double reach;
    } cases[] = {
        {{}, 0},
        {{disabled}, 0},
        {{shadow}, 32},
        {{OuterGlowEffect{}}, 52},
        {{ExtrudeEffect("e"), outsideStroke(2)}, 28},
        {{ExtrudeEffect("e")}, 26},
        {{outer}, 6},
        {{BevelEmbossEffect{}}, 0},
        {{softInner}, 6},
        {{inside}, 0},
        {{mirror}, 60},
    };
    // The reach is one distance for all sides, measured here for a 100 by 100 layer. The mirror
    // shows the size at work: 0.6 of 100 is 60. The extrude and stroke pair shows that the two add
    // up: 26 for the extrude plus 2 for the outside stroke is 28, not the larger of the two.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(effectReach(c.effects, 100, 100), c.reach) << c.effects.size();
    StrokeEffect centre;
    EXPECT_DOUBLE_EQ(strokeReach(centre), 1);
}

TEST(EffectReach, TheLayerModelAsksTheInstalledReach) {
    // The layer model gets its reach through an installed function, so this must be set before
    // renderBounds is asked.
    setEffectReachProvider(&effectReach);
    const auto layer = test::squareWith({DropShadowEffect{}}, {0, 0, 10, 10});
    // The reach of 32 is added on all four sides, although the shadow moves only down: 10 + 2 × 32
    // = 74.
    EXPECT_EQ(layer->renderBounds(), QRectF(-32, -32, 74, 74));
}

TEST(FillOpacity, EffectsTakeTheFillOpacityIntoTheBody) {
    auto plain = test::squareWith({});
    LayerCommon common = plain->common();
    common.opacity = 0.8;
    common.fillOpacity = 0.5;
    const auto without = plain->copyWithCommon(common);
    common.effects = {DropShadowEffect{}};
    const auto with = plain->copyWithCommon(common);
    // Without effects both opacities go into the composite, 0.8 × 0.5 = 0.4, and the body is
    // painted whole. With an effect the fill opacity moves to the body, so the shadow keeps the
    // full 0.8. The body ends at 0.4 either way.
    EXPECT_DOUBLE_EQ(compositeAlphaFor(*without), 0.4);
    EXPECT_DOUBLE_EQ(bodyAlphaFor(*without), 1);
    EXPECT_DOUBLE_EQ(compositeAlphaFor(*with), 0.8);
    EXPECT_DOUBLE_EQ(bodyAlphaFor(*with), 0.5);
}

TEST(GlobalLight, FollowingShadowsTurnToTheLightAndKeepTheirLength) {
    DropShadowEffect follows;
    follows.useGlobalLight = true;
    InnerShadowEffect own;
    const std::vector<LayerEffect> effects{follows, own};
    // Holds the turned copies. The returned list is either the input or this vector, so it must
    // outlive the result and not be reused while the result is still read.
    std::vector<LayerEffect> storage;
    const auto& resolved = resolveGlobalLightAll(effects, GlobalLight{}, storage);
    const EffectOffset at120 = resolved[0].get<DropShadowEffect>()->offset;
    // The shadow falls away from the light, with y pointing down. The length stays 4: at 120
    // degrees that gives 4 × 0.5 = 2 across and 4 × 0.866 = 3.4641 down.
    EXPECT_NEAR(at120.dx, 2, 1e-9);
    EXPECT_NEAR(at120.dy, 3.4641, 1e-4);
    EXPECT_EQ(effects[0].get<DropShadowEffect>()->offset, (EffectOffset{0, 4})) << "the stored offset stays";
    EXPECT_EQ(resolved[1].get<InnerShadowEffect>()->offset, own.offset);
    const EffectOffset up = shadowOffsetFor(GlobalLight{.angle = -60}, 10);
    EXPECT_NEAR(up.dx, -5, 1e-9);
    EXPECT_NEAR(up.dy, -8.660254, 1e-6);
    const std::vector<LayerEffect> unlit{own};
    // Compares addresses, not contents: when nothing has to turn, no copy is made.
    EXPECT_EQ(&resolveGlobalLightAll(unlit, GlobalLight{}, storage), &unlit) << "nothing follows: the same list";
    DropShadowEffect still;
    still.useGlobalLight = true;
    // A shadow of length zero has no direction to turn, so it counts as unchanged even though it
    // follows the light.
    still.offset = {0, 0};
    const std::vector<LayerEffect> settled{still};
    EXPECT_EQ(&resolveGlobalLightAll(settled, GlobalLight{}, storage), &settled) << "a zero shadow stays";
}

TEST(EffectPlan, OuterEffectsThatBlendGetPassesOfTheirOwn) {
    DropShadowEffect multiply;
    multiply.blendMode = BlendMode::multiply;
    DropShadowEffect xorShadow;
    xorShadow.blendMode = BlendMode::xorMode;
    const auto four = planPasses({multiply, multiply, multiply, multiply}, false);
    // The first three multiply shadows each get a pass of their own, the fourth shares an ordinary
    // source-over pass, and the body comes last: 3 + 1 + 1 = 5.
    ASSERT_EQ(four.size(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(four[i].passBlend, BlendMode::multiply);
    EXPECT_EQ(four[3].passBlend, BlendMode::srcOver);
    EXPECT_EQ(four[3].outerEffects.size(), 1u);
    EXPECT_TRUE(four[4].paintsBody && four[4].outerEffects.empty());

    const auto x = planPasses({xorShadow, InnerShadowEffect{}}, false);
    ASSERT_EQ(x.size(), 1u) << "xor never gets a pass";
    EXPECT_TRUE(x[0].paintsBody);
    // The xor shadow is not dropped; it stays as an outer effect of the body's pass.
    EXPECT_EQ(x[0].outerEffects.size(), 1u);

    ColorOverlayEffect overlay;
    overlay.blendMode = BlendMode::multiply;
    // The second argument marks the layer as hollow. The same overlay on a solid layer, checked at
    // the end of this block, stays in the single pass.
    const auto hollow = planPasses({overlay}, true);
    ASSERT_EQ(hollow.size(), 1u);
    EXPECT_EQ(hollow[0].passBlend, BlendMode::multiply);
    EXPECT_FALSE(hollow[0].paintsBody) << "a hollow plan has no body pass";
    // The blend mode moves from the effect to its pass. Left on both, it would be applied twice.
    EXPECT_EQ(hollow[0].interiorEffects[0].blendMode(), BlendMode::srcOver) << "the pass alone blends";
    EXPECT_EQ(planPasses({overlay}, false).size(), 1u);

    BevelEmbossEffect bevel;  // screen highlight, multiply shadow
    const auto sides = planPasses({bevel}, true);
    // A bevel with two blend modes is split into two copies of itself, each with the other side's
    // opacity at 0, so each pass can blend with one mode.
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0].passBlend, BlendMode::screen);
    EXPECT_EQ(sides[0].interiorEffects[0].get<BevelEmbossEffect>()->shadowOpacity, 0);
    EXPECT_EQ(sides[1].passBlend, BlendMode::multiply);
    EXPECT_EQ(sides[1].interiorEffects[0].get<BevelEmbossEffect>()->highlightOpacity, 0);
}

TEST(EffectRasterScale, FollowsTheDeviceScaleWithinThePixelCap) {
    const auto small = test::squareWith({DropShadowEffect{}});
    // Values between steps go up, so the pass is not coarser than the screen: 1.1 becomes 1.25 and
    // 2.2 becomes 2.5. Below 1 the scale is held at 1, and above 4 at 4.
    for (const auto [device, expected] : {std::pair{1.0, 1.0}, {0.5, 1.0}, {1.1, 1.25}, {2.2, 2.5}, {5.0, 4.0}})
        EXPECT_DOUBLE_EQ(
            effectRasterScale(quantizeOffscreenScale(device), *small, small->effects(), small->rasterBounds()),
            expected)
            << device;
    // Pixels grow with the square of the scale. Ten million at scale 2 would be 40 million; at
    // 1.25 they are 15.6 million. Likewise 64 million at 0.5 are 16 million.
    EXPECT_DOUBLE_EQ(cappedRasterScale(2, 10'000'000), 1.25);
    EXPECT_DOUBLE_EQ(cappedRasterScale(1, 64'000'000), 0.5) << "the cap holds at scale 1 too";
    EXPECT_DOUBLE_EQ(cappedRasterScale(1, 1e30), 0) << "nothing fits: the layer is skipped";

    LayerCommon glass = small->common();
    glass.material = LayerMaterial(GlassMaterial{});
    const auto glassy = small->copyWithCommon(glass);
    // Scale 4 is asked for and 1 comes back: a glass layer keeps its passes at scale 1.
    EXPECT_DOUBLE_EQ(effectRasterScale(4, *glassy, glassy->effects(), glassy->rasterBounds()), 1);
}

}  // namespace
}  // namespace vd
