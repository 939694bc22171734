// An extended blend mode over a translucent backdrop: the blended result replaces what lies below
// inside the layer's footprint, counted once, over the document background the snapshot leaves
// out. The reference is the separable blend formula of the W3C compositing model.
#include "compositor_test_support.h"
#include "engine/compositor/backdrop_snapshot.h"
#include "engine/compositor/layer_compositor_install.h"
#include "engine/image/textures/frost_noise_texture.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace vd {
namespace {

// Both layers fill all 8 x 8 pixels with one flat colour, so the pixel read at (4, 4) stands for
// the rest and lies clear of the edges.
constexpr QSize kDocument(8, 8);

using Rgba = std::array<double, 4>;  // unpremultiplied, 0..1

// 0x80643C14 becomes (0.392, 0.235, 0.078) at alpha 0.502; the colour is not multiplied by its
// alpha, as both formulas below expect.
Rgba rgbaOf(std::uint32_t argb) {
    return {qRed(argb) / 255.0, qGreen(argb) / 255.0, qBlue(argb) / 255.0, qAlpha(argb) / 255.0};
}

// The source blended onto the backdrop with Linear Burn, then composited source-over.
Rgba linearBurnOver(const Rgba& s, const Rgba& b) {
    // Two half-opaque layers cover 0.502 + 0.502 * 0.498 = 0.752 together.
    const double as = s[3], ab = b[3], ao = as + ab * (1 - as);
    Rgba out{0, 0, 0, ao};
    for (int c = 0; c < 3; ++c) {
        // Red 200 over 100 gives 0.784 + 0.392 - 1 = 0.176; darker pairs would fall below zero and
        // are held at black.
        const double mixed = std::max(0.0, s[c] + b[c] - 1);
        // The three terms are source alone, overlap and backdrop alone. For that red at alpha 128
        // on both sides: 0.196 + 0.044 + 0.098 = 0.339, and divided by 0.752 it is 0.450, or 115
        // of 255.
        const double premultiplied = as * (1 - ab) * s[c] + as * ab * mixed + (1 - as) * ab * b[c];
        out[c] = ao > 0 ? premultiplied / ao : 0;
    }
    return out;
}

Rgba over(const Rgba& top, const Rgba& bottom) {
    const double ao = top[3] + bottom[3] * (1 - top[3]);
    Rgba out{0, 0, 0, ao};
    for (int c = 0; c < 3; ++c) out[c] = ao > 0 ? (top[c] * top[3] + bottom[c] * bottom[3] * (1 - top[3])) / ao : 0;
    return out;
}

class ExtendedBlendBackdropTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        installLayerCompositor();
        test::settle(FrostNoiseTexture::instance().ensure());
    }
};

TEST_F(ExtendedBlendBackdropTest, TheResultReplacesATranslucentBackdropOverTheDocumentBackground) {
    constexpr std::uint32_t kBelow = 0x80643C14u;  // (100, 60, 20) at alpha 128
    constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
    // Switched-off channels share the path: under a transparent pixel they too keep the backdrop.
    const struct {
        const char* name;
        std::uint32_t layer;
        bool background;
        bool redOff;
    } cases[] = {
        {"a transparent pixel keeps the backdrop", 0x00000000u, false, false},
        {"a half-opaque layer", 0x80C86432u, false, false},
        {"an opaque layer", 0xFFC86432u, false, false},
        {"a half-opaque layer over a white document", 0x80C86432u, true, false},
        {"a transparent pixel over a white document", 0x00000000u, true, false},
        {"a transparent pixel with red switched off", 0x00000000u, false, true},
    };
    // The painter and the plain fill value describe the same white, so the base agrees with itself
    // whichever of the two is used.
    const auto fill = std::make_shared<const std::uint32_t>(kWhite);
    const BackdropBase base{
        [](Canvas& canvas, QSizeF size) { canvas.drawRect(QRectF(QPointF(0, 0), size), Paint::fill(kWhite)); }, fill};
    for (const auto& c : cases) {
        const LayerPtr below = test::solid("below", QRectF(QPointF(0, 0), kDocument), kBelow);
        const LayerPtr burn = test::solid("burn", QRectF(QPointF(0, 0), kDocument), c.layer, [&c](LayerCommon& common) {
            common.extendedBlend = ExtendedBlendMode::linearBurn;
            common.blending.channels.r = !c.redOff;
        });
        QImage image = test::transparent(kDocument);
        SiblingPaintOptions options;
        {
            Canvas canvas(image);
            // The white is painted into the canvas and also announced through the options; base
            // lives outside the loop, so the pointer stays valid while painting.
            if (c.background) {
                base.painter(canvas, QSizeF(kDocument));
                options.base = &base;
            }
            paintLayerSiblings(canvas, {below, burn}, QSizeF(kDocument), LayerRenderContext{}, options);
        }
        Rgba expected = linearBurnOver(rgbaOf(c.layer), rgbaOf(kBelow));
        // White joins last and unblended: the burn is worked out against the layer below alone.
        // The red of 0.339 premultiplied gains 0.248 of white, about 150 of 255.
        if (c.background) expected = over(expected, rgbaOf(kWhite));
        const QColor got = image.pixelColor(4, 4);
        const Rgba ours{got.redF(), got.greenF(), got.blueF(), got.alphaF()};
        // The margin of 2.5 steps leaves room for 8-bit rounding, which division by a low alpha
        // enlarges.
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(ours[channel] * 255, expected[channel] * 255, 2.5)
                << c.name << ", channel " << channel << ": ours " << got.name(QColor::HexArgb).toStdString();
    }
}

}  // namespace
}  // namespace vd
