// Sibling compositing: knockout, the extended blend and dissolve paths and when each applies.
#include "compositor_test_support.h"
#include "engine/compositor/blend_layer_painter.h"
#include "engine/compositor/layer_compositor_install.h"
#include "framework/canvas/programs/extended_blend_program.h"
#include "engine/image/shaders/dissolve_shader.h"
#include "engine/image/shaders/extended_blend_shader.h"
#include "engine/image/textures/frost_noise_texture.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

using test::composite;
using test::group;
using test::solid;

constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

class SiblingCompositorTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        installLayerCompositor();
        test::settle(FrostNoiseTexture::instance().ensure());
    }
};

TEST_F(SiblingCompositorTest, AKnockoutLayerCutsItsSiblingsButNothingOutsideItsGroup) {
    const LayerPtr outside = solid("outside", QRectF(0, 0, 30, 10), kBlue);
    const LayerPtr knockout = solid("ko", QRectF(10, 0, 10, 10), kRed, [](LayerCommon& c) {
        c.blending.knockout = Knockout::shallow;
        c.opacity = 0.5;
    });
    const LayerPtr inside = group("g", {solid("a", QRectF(0, 0, 30, 10), kGreen), solid("b", QRectF(5, 0, 20, 10), kGreen), knockout});
    const QImage image = composite({outside, inside}, QSize(30, 10));
    EXPECT_EQ(image.pixelColor(2, 5).rgba(), kGreen) << "siblings outside the knockout's box stay";
    // Under the knockout both green siblings are gone: its half-transparent red lies over the blue
    // outside the group.
    const QColor under = image.pixelColor(15, 5);
    EXPECT_NEAR(under.red(), 128, 2);
    EXPECT_EQ(under.green(), 0);
    EXPECT_NEAR(under.blue(), 127, 2);

    const LayerPtr hidden = solid("hidden", QRectF(10, 0, 10, 10), kRed, [](LayerCommon& c) {
        c.blending.knockout = Knockout::deep;
        c.isVisible = false;
    });
    EXPECT_EQ(composite({solid("a", QRectF(0, 0, 30, 10), kGreen), hidden}, QSize(30, 10)).pixelColor(15, 5).rgba(), kGreen)
        << "an invisible knockout layer cuts nothing";
}

TEST_F(SiblingCompositorTest, AnExtendedModeWithNothingBelowPaintsPlainly) {
    const LayerPtr burn = solid("burn", QRectF(0, 0, 8, 8), 0xFF808080u, [](LayerCommon& c) {
        c.extendedBlend = ExtendedBlendMode::linearBurn;
        c.blendMode = BlendMode::srcOver;
    });
    EXPECT_EQ(composite({burn}, QSize(8, 8)).pixelColor(4, 4).rgba(), 0xFF808080u);
    const LayerPtr below = solid("below", QRectF(0, 0, 8, 8), 0xFF808080u);
    const QColor burnt = composite({below, burn}, QSize(8, 8)).pixelColor(4, 4);
    EXPECT_NEAR(burnt.red(), 1, 1) << "128 + 128 - 255 over a backdrop";
}

TEST_F(SiblingCompositorTest, ASwitchedOffChannelKeepsWhatLiesBelow) {
    const LayerPtr below = solid("below", QRectF(0, 0, 8, 8), 0xFF204060u);
    const LayerPtr top = solid("top", QRectF(0, 0, 8, 8), 0xFFF0E0D0u, [](LayerCommon& c) {
        c.blending.channels = ChannelMask{false, true, true};
    });
    const QColor out = composite({below, top}, QSize(8, 8)).pixelColor(4, 4);
    EXPECT_EQ(out.red(), 0x20);
    EXPECT_EQ(out.green(), 0xE0);
    EXPECT_EQ(out.blue(), 0xD0);
    const std::vector<float> uniforms = ExtendedBlendShader::uniforms(BlendIf{}, ChannelMask{false, true, true}, -1, QSize(8, 8));
    ASSERT_EQ(uniforms.size(), std::size_t(kExtendedBlendUniformCount));
    EXPECT_EQ(uniforms[2], -1) << "no extended mode reaches the shader as -1";
    EXPECT_EQ(uniforms[3], -1) << "blend-if off";
    EXPECT_EQ(uniforms[12], 0);
    EXPECT_EQ(uniforms[13], 1);
}

TEST_F(SiblingCompositorTest, BlendIfLetsTheLayerThroughOnlyWhereTheBackdropIsInRange) {
    QImage ramp(16, 1, QImage::Format_RGBA8888);
    for (int x = 0; x < 16; ++x) ramp.setPixelColor(x, 0, x < 8 ? QColor(20, 20, 20) : QColor(230, 230, 230));
    const LayerPtr below = test::picture("ramp", QRectF(0, 0, 16, 1), ramp, [](LayerCommon&) {});
    const LayerPtr top = solid("top", QRectF(0, 0, 16, 1), kRed, [](LayerCommon& c) {
        c.blending.blendIf = BlendIf{BlendIfChannel::gray, {}, BlendIfRange{0, 0, 128, 128}};
    });
    const QImage out = composite({below, top}, QSize(16, 1));
    EXPECT_EQ(out.pixelColor(2, 0).rgba(), kRed) << "dark backdrop: the layer shows";
    EXPECT_EQ(out.pixelColor(12, 0).rgba(), 0xFFE6E6E6u) << "light backdrop: the layer is held back";
}

TEST_F(SiblingCompositorTest, OffscreenScalesAndSizesStayWithinTheirBudgets) {
    EXPECT_EQ(customBlendScale(QRectF(0, 0, 4000, 4000), QTransform()), 1) << "reduced to 0.5, raised to 1";
    EXPECT_EQ(customBlendScale(QRectF(0, 0, 1000, 1000), QTransform::fromScale(3, 3)), 2.75);
    EXPECT_EQ(customBlendScale(QRectF(0, 0, 100, 100), QTransform::fromScale(1.01, 1.01)), 1.25);
    EXPECT_EQ(dissolveImageSize(QRectF(0, 0, 8000, 4000)), QSize(5657, 2828));
    EXPECT_EQ(dissolveImageSize(QRectF(3, 4, 100, 50)), QSize(100, 50));
}

TEST_F(SiblingCompositorTest, DissolveHandsItsSeedToTheShaderInTwoHalves) {
    const std::vector<float> uniforms = DissolveShader::uniforms(QPointF(3, 4), 0x12345678, QSize(10, 20));
    EXPECT_EQ(uniforms, (std::vector<float>{10, 20, 3, 4, 22136, 4660}));
}

TEST_F(SiblingCompositorTest, DissolveKeepsEachPixelWholeByItsAlpha) {
    const LayerPtr half = solid("d", QRectF(0, 0, 64, 64), 0x80FF0000u, [](LayerCommon& c) {
        c.extendedBlend = ExtendedBlendMode::dissolve;
        c.blending.dissolveSeed = 7;
    });
    const QImage out = composite({half}, QSize(64, 64));
    int kept = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QColor c = out.pixelColor(x, y);
            ASSERT_TRUE(c.alpha() == 0 || c.rgba() == kRed) << x << "," << y;
            kept += c.alpha() == 255;
        }
    EXPECT_NEAR(kept / 4096.0, 0.5, 0.05);
    const LayerPtr reseeded = solid("d", QRectF(0, 0, 64, 64), 0x80FF0000u, [](LayerCommon& c) {
        c.extendedBlend = ExtendedBlendMode::dissolve;
        c.blending.dissolveSeed = 0x12345678;
    });
    EXPECT_NE(composite({reseeded}, QSize(64, 64)), out) << "another seed, another pattern";
}

TEST_F(SiblingCompositorTest, WithBackdropsOffOnlyDissolveApplies) {
    const LayerPtr below = solid("below", QRectF(0, 0, 8, 8), 0xFF808080u);
    const LayerPtr burn = solid("burn", QRectF(0, 0, 8, 8), 0xFF808080u, [](LayerCommon& c) {
        c.extendedBlend = ExtendedBlendMode::linearBurn;
    });
    const LayerPtr clipped = solid("clip", QRectF(0, 0, 8, 8), 0xFFF0E0D0u, [](LayerCommon& c) {
        c.blending.channels = ChannelMask{false, true, true};
    });
    const LayerPtr dissolved = solid("dis", QRectF(0, 0, 8, 8), 0x01FF0000u, [](LayerCommon& c) {
        c.extendedBlend = ExtendedBlendMode::dissolve;
    });
    SiblingPaintOptions off;
    off.enableBackdrop = false;
    EXPECT_EQ(composite({below, burn}, QSize(8, 8), off).pixelColor(4, 4).rgba(), 0xFF808080u);
    EXPECT_EQ(composite({below, clipped}, QSize(8, 8), off).pixelColor(4, 4).rgba(), 0xFFF0E0D0u);
    // A barely visible dissolve layer drops almost every pixel whole instead of tinting them all.
    const QImage dissolvedOut = composite({below, dissolved}, QSize(8, 8), off);
    int untouched = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) untouched += dissolvedOut.pixelColor(x, y).rgba() == 0xFF808080u;
    EXPECT_GE(untouched, 60);
}

TEST_F(SiblingCompositorTest, WithoutItsProgramACustomBlendPaintsPlainly) {
    ExtendedBlendShader& shader = ExtendedBlendShader::instance();
    shader.resetForTesting();
    shader.forceLoadFailureForTesting(true);
    EXPECT_THROW(shader.preload(), FragmentProgramLoadError);
    EXPECT_TRUE(shader.hasFailed());
    shader.forceLoadFailureForTesting(false);
    EXPECT_NO_THROW(shader.preload()) << "a failed program is never loaded again";
    EXPECT_FALSE(shader.isReady());
    EXPECT_FALSE(shader.buildShader(QImage(), BlendIf{}, ChannelMask{}, 0, QSize(1, 1), QImage()));
    const LayerPtr below = solid("below", QRectF(0, 0, 8, 8), 0xFF808080u);
    const LayerPtr burn = solid("burn", QRectF(0, 0, 8, 8), 0xFF808080u, [](LayerCommon& c) {
        c.extendedBlend = ExtendedBlendMode::linearBurn;
    });
    EXPECT_EQ(composite({below, burn}, QSize(8, 8)).pixelColor(4, 4).rgba(), 0xFF808080u);
    shader.resetForTesting();
    shader.preload();
    EXPECT_TRUE(shader.isReady());
}

TEST(ExtendedBlendProgramTest, DarkerAndLighterColourKeepTheWholePixel) {
    std::vector<float> u = ExtendedBlendShader::uniforms(BlendIf{}, ChannelMask{}, extended_blend::darkerColor, QSize(1, 1));
    // Backdrop (0.9, 0.1, 0.1): luminance 0.34; layer (0.2, 0.5, 0.3): luminance 0.388.
    const std::array<float, 4> backdrop{0.9f, 0.1f, 0.1f, 1}, layer{0.2f, 0.5f, 0.3f, 1};
    EXPECT_EQ(extended_blend::blendPixel(u.data(), backdrop, layer), backdrop);
    u[2] = extended_blend::lighterColor;
    EXPECT_EQ(extended_blend::blendPixel(u.data(), backdrop, layer), layer);
}

}  // namespace
}  // namespace vd
