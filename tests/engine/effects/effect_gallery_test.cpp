// Every effect on an icon shape, the hollow variants and scale 2, drawn side by side on white:
// with VD_KEEP_RENDER set the sheet is kept there as effects_gallery.png to be looked at.
#include "effect_support.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace vd {
namespace {

// One entry for each column of the sheet, in this order. The effects left at their defaults show
// how a newly added one looks.
std::vector<std::vector<LayerEffect>> galleryEffects() {
    DropShadowEffect shadow;
    OuterGlowEffect glow;
    glow.fillStyle = SolidFill{0xFFFFB020u};
    InnerShadowEffect inner;
    InnerGlowEffect innerGlow;
    ColorOverlayEffect overlay;
    overlay.fillStyle = GradientFill{.type = GradientType::linear, .stops = {{0xFFFF4060u, 0}, {0xFF4060FFu, 1}}};
    SatinEffect satin;
    // Twelve pixels deep at 45 degrees, which runs down and to the right since 90 degrees points
    // down.
    ExtrudeEffect extrude("x", true, 1, BlendMode::srcOver, SolidFill{0xFF14285Au}, 12, 45, 0.5);
    // Copied after the glow has its fill, so the two columns differ in the contour alone:
    // strongest halfway out and nothing at both ends.
    OuterGlowEffect cone = glow;
    cone.contour = EffectContour({{0, 0}, {0.5, 1, true}, {1, 0}});
    DropShadowEffect multiply = shadow;
    multiply.blendMode = BlendMode::multiply;
    multiply.fillStyle = SolidFill{0xFFFF0000u};
    return {{shadow}, {glow}, {inner}, {innerGlow}, {overlay}, {satin}, {extrude}, {cone}, {multiply, inner}};
}

TEST(EffectGallery, EachEffectOnAnIconShapeHollowAndAtScaleTwo) {
    const auto effects = galleryEffects();
    const int tile = 128;
    // Nine columns by three rows of 128 pixel tiles, 1152 by 384: solid on top, hollow in the
    // middle, scale 2 below.
    QImage sheet(tile * int(effects.size()), tile * 3, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const auto solid = test::squareWith(effects[i], {32, 32, 64, 64}, 0xFF30A0F0u, "g" + std::to_string(i));
        LayerCommon hollowCommon = solid->common();
        hollowCommon.fillOpacity = 0;
        const auto hollow = solid->copyWithCommon(hollowCommon);
        const QImage plain = test::renderLayer(*solid, {tile, tile});
        const QImage empty = test::renderLayer(*hollow, {tile, tile});
        // Half the size and half the offset, so at scale 2 it lands where the solid one does: 16
        // becomes 32 and 32 becomes 64. Its own id prefix keeps it apart from the full-size layer.
        const auto half = test::squareWith(effects[i], {16, 16, 32, 32}, 0xFF30A0F0u, "h" + std::to_string(i));
        const QImage twice = test::renderLayer(*half, {tile / 2, tile / 2}, 2, true);
        painter.drawImage(int(i) * tile, 0, plain.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        painter.drawImage(int(i) * tile, tile, empty.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        painter.drawImage(int(i) * tile, 2 * tile, twice.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        // Only the solid row is checked, against the bare square; the other two rows are there to
        // be looked at.
        EXPECT_NE(plain, test::renderLayer(*test::squareWith({}, {32, 32, 64, 64}, 0xFF30A0F0u), {tile, tile})) << i;
    }
    // The painter has to let go of the sheet before it is saved.
    painter.end();
    if (const QString keep = qEnvironmentVariable("VD_KEEP_RENDER"); !keep.isEmpty())
        sheet.save(keep + "/effects_gallery.png");
}

}  // namespace
}  // namespace vd
