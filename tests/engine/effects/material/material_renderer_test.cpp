// The material renderer: every kind stays inside the body's alpha and leaves the body as it was
// at opacity 0; the figures of metal and glass; glass whose backdrop cannot be mapped; texture
// placement; and pictures of each finish for a person to look at.
#include "engine/effects/material/material_renderer.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "layers/materials/layer_material.h"
#include "engine/effects/effect_seams.h"
#include "engine/effects/material/glass_material_painter.h"
#include "engine/effects/material/material_tags.h"
#include "engine/effects/material/metal_material_painter.h"
#include "engine/effects/material/texture_material_painter.h"
#include "engine/filters/programs/glass_shaders.h"
#include "engine/image/textures/material_texture_cache.h"
#include "support/keep_for_look.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vd {
namespace {

// Room for a 64 pixel body placed at kOffset, with 16 clear pixels on every side where paint that
// spills out of the body would show.
constexpr int kSide = 96;

QImage blank(int w = kSide, int h = kSide) {
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A disc with a soft edge: coverage below 1 at the rim, nothing in the corners.
QImage discBody(std::uint32_t colour = 0xFF3070C0u) {
    QImage body = blank(64, 64);
    Canvas canvas(body);
    canvas.drawCircle(QPointF(32, 32), 28, Paint::fill(colour));
    return body;
}

QImage stripes(int w, int h) {
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    // The bands run diagonally, 12 pixels wide along either axis. At (0, 0) the sum gives band 0,
    // yellow; at (12, 0) band 1, red. Every pixel is opaque, so colours survive the premultiplied
    // format unchanged.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, ((x + y) / 12) % 2 ? qRgb(200, 40, 60) : qRgb(250, 210, 60));
    return image;
}

const QPointF kOffset(16, 16);

// Paints one finish on a fresh canvas, always at the same offset and scale, so that two results
// can be compared pixel by pixel with each other or with plainBody.
QImage paintedWith(const LayerMaterial& material, const QImage& body, const EffectBackdrop* backdrop = nullptr,
                   const QImage* under = nullptr) {
    QImage out = blank();
    Canvas canvas(out);
    if (under) canvas.drawImage(*under, QPointF());
    MaterialRenderer::paint(canvas, material, body, kOffset, backdrop, 1, false);
    return out;
}

// The reference picture: the body with no finish, at the offset paintedWith uses.
QImage plainBody(const QImage& body) {
    QImage out = blank();
    Canvas canvas(out);
    canvas.drawImage(body, kOffset);
    return out;
}

// One material of each kind, in a fixed order, so that lists made with different opacities can be
// compared index by index. The settings are strong ones: metal at roughness 0 and anisotropy 1,
// for instance, has both its bright bloom and its sheen.
std::vector<LayerMaterial> everyKind(double opacity) {
    GlassMaterial glass{.opacity = opacity, .grain = 1};
    glass.edgeHighlight = 1;
    return {
        SolidMaterial{.opacity = opacity, .color = 0xFFE03020u},
        MetalMaterial{.opacity = opacity, .baseColor = 0xFF9090A0u, .roughness = 0, .anisotropy = 1},
        TextureMaterial{.opacity = opacity, .textureAssetPath = "textures/never_there.png", .tintColor = 0xFF20A040u},
        glass};
}

// Painting does not wait for these programs, so tests that need refraction or liquid glass call
// this first. The programs are registered before they are loaded.
void prepareGlassPrograms() {
    registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
    GlassRefractionShader::instance().ensureReady();
    LiquidGlassShader::instance().ensureReady();
}

TEST(MaterialRenderer, OpacityZeroLeavesTheBodyAndNothingLeavesIt) {
    const QImage body = discBody();
    const QImage plain = plainBody(body);
    // The comparison is exact: at opacity 0 not even a rounding difference in the soft rim is
    // allowed.
    for (const LayerMaterial& material : everyKind(0))
        EXPECT_EQ(paintedWith(material, body), plain) << material.type() << ": opacity 0";
    const std::vector<LayerMaterial> full = everyKind(1), over = everyKind(1.7);
    for (std::size_t i = 0; i < full.size(); ++i) {
        const QImage painted = paintedWith(full[i], body);
        EXPECT_EQ(paintedWith(over[i], body), painted) << full[i].type() << ": opacity above 1 acts as 1";
        // Guards the check below, which a finish that painted nothing would pass.
        EXPECT_NE(painted, plain) << full[i].type() << " paints";
        int outside = 0;
        // Counts pixels that are fully transparent in the plain picture but not in the painted
        // one, such as the body's empty corner at (16, 16). Rim pixels with partial coverage are
        // not counted.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                outside += qAlpha(plain.pixel(x, y)) == 0 && qAlpha(painted.pixel(x, y)) != 0;
        EXPECT_EQ(outside, 0) << full[i].type() << " stays inside the body's alpha";
    }
}

TEST(MaterialRenderer, MetalFigures) {
    struct Case {
        double roughness, anisotropy, scale;
        MetalFinish expected;
    };
    // Roughness 1 closes the band to a line at 0.5, and roughness 0 opens it to 0.35 to 0.65 with
    // a stronger, tighter bloom. The second row doubles the scale, which doubles the bloom sigma
    // from 26 to 52 and nothing else. Roughness -3 acts as 0, and an anisotropy of 0.05 is still
    // too small to give a sheen.
    const Case cases[] = {
        {1, 0, 1, {.bandStart = 0.5, .bandEnd = 0.5, .bloomAlpha = 0.18, .bloomSigma = 26, .sheenAlpha = 0}},
        {1, 0, 2, {.bandStart = 0.5, .bandEnd = 0.5, .bloomAlpha = 0.18, .bloomSigma = 52, .sheenAlpha = 0}},
        {0, 0.05, 1, {.bandStart = 0.35, .bandEnd = 0.65, .bloomAlpha = 0.73, .bloomSigma = 4, .sheenAlpha = 0}},
        {-3, 1, 1, {.bandStart = 0.35, .bandEnd = 0.65, .bloomAlpha = 0.73, .bloomSigma = 4, .sheenAlpha = 0.09}},
    };
    for (const Case& c : cases) {
        const MetalFinish f =
            metalFinishFor(MetalMaterial{.roughness = c.roughness, .anisotropy = c.anisotropy}, c.scale);
        EXPECT_NEAR(f.bandStart, c.expected.bandStart, 1e-12) << "roughness " << c.roughness;
        EXPECT_NEAR(f.bandEnd, c.expected.bandEnd, 1e-12);
        EXPECT_NEAR(f.bloomAlpha, c.expected.bloomAlpha, 1e-12);
        EXPECT_NEAR(f.bloomSigma, c.expected.bloomSigma, 1e-12);
        EXPECT_NEAR(f.sheenAlpha, c.expected.sheenAlpha, 1e-12);
    }
    // A positive amount moves each channel toward white: 128 plus half of the remaining 127 rounds
    // to 192, or C0. A negative one moves toward black, and -2 goes no further than black. Alpha
    // stays as it was.
    EXPECT_EQ(shadeColor(0xFF808080u, 0.5), 0xFFC0C0C0u);
    EXPECT_EQ(shadeColor(0xFF808080u, -2), 0xFF000000u);
    // Lit toward the light: 315 degrees points to the lower right on screen.
    const QImage square = [] {
        // A flat opaque grey, so any difference in brightness between two pixels comes from the
        // finish.
        QImage body = blank(64, 64);
        body.fill(0xFF808080u);
        return body;
    }();
    const QImage metal = paintedWith(MetalMaterial{.baseColor = 0xFF808080u, .roughness = 1}, square);
    // Both points lie 6 pixels in from opposite corners of the body, which spans 16 to 80 on the
    // canvas.
    EXPECT_GT(qGray(metal.pixel(74, 74)), qGray(metal.pixel(22, 22)) + 60);
}

TEST(MaterialRenderer, GlassFigures) {
    // The flag tells whether there is a backdrop. Large inputs come out bounded, and a thickness
    // of 0 still leaves a refraction rim of 8.
    EXPECT_DOUBLE_EQ(glassFinishFor(GlassMaterial{.thicknessPx = 100}, true).rimWidth, 32);
    EXPECT_DOUBLE_EQ(glassFinishFor(GlassMaterial{.thicknessPx = 100}, true).refractionRim, 64);
    EXPECT_DOUBLE_EQ(glassFinishFor(GlassMaterial{.thicknessPx = 0}, true).refractionRim, 8);
    EXPECT_DOUBLE_EQ(glassFinishFor(GlassMaterial{.blurSigma = 500}, true).blurSigma, 80);
    EXPECT_DOUBLE_EQ(glassFinishFor(GlassMaterial{.frostScale = 1}, true).frostGrainPx, 12);
    // Without a backdrop the tint has a floor of 0.18, so glass with no tint can still be seen. It
    // is a floor and not an addition: 0.5 stays 0.5.
    EXPECT_DOUBLE_EQ(glassFinishFor(GlassMaterial{.tintStrength = 0}, false).tintAlpha, 0.18);
    EXPECT_DOUBLE_EQ(glassFinishFor(GlassMaterial{.tintStrength = 0}, true).tintAlpha, 0);
    EXPECT_DOUBLE_EQ(glassFinishFor(GlassMaterial{.tintStrength = 0.5}, false).tintAlpha, 0.5);
    EXPECT_TRUE(usesLiquidOptics(GlassMaterial{.presetId = "glass_liquid"}));
    EXPECT_FALSE(usesLiquidOptics(GlassMaterial{.presetId = "glass_frosted"}));
}

TEST(MaterialRenderer, GlassWithoutAUsableBackdropIsItsTint) {
    prepareGlassPrograms();
    QImage black = blank(64, 64);
    black.fill(0xFF000000u);
    // No tint and no edge highlight, so the floor on the tint is all that is left to see.
    // Refraction is on, so a backdrop that was wrongly accepted would go through the refraction
    // code.
    const GlassMaterial glass{.tintStrength = 0, .edgeHighlight = 0, .refraction = 1};
    // The result with no backdrop at all. Each unusable backdrop below has to give this very
    // picture.
    const QImage alone = paintedWith(glass, black);
    // White over black at 0.18.
    EXPECT_NEAR(qRed(alone.pixel(48, 48)), 46, 2);
    const QImage picture = stripes(kSide, kSide);
    // A backdrop of no size, or rectangles of no size, cannot be mapped: no division by zero.
    const EffectBackdrop unusable[] = {
        {QImage(), QRectF(0, 0, 96, 96), QRectF(16, 16, 64, 64)},
        {picture, QRectF(0, 0, 0, 96), QRectF(16, 16, 64, 64)},
        {picture, QRectF(0, 0, 96, 96), QRectF(16, 16, 64, 0)},
    };
    for (const EffectBackdrop& backdrop : unusable) EXPECT_EQ(paintedWith(glass, black, &backdrop), alone);
}

TEST(MaterialRenderer, GlassShowsTheBackdropUnderTheBody) {
    prepareGlassPrograms();
    const QImage picture = stripes(kSide, kSide);
    QImage white = blank(64, 64);
    white.fill(0xFFFFFFFFu);
    // The picture, the canvas area it covers, then the area of the body. Here the picture lies on
    // the canvas one to one and the body sits at kOffset.
    const EffectBackdrop backdrop{picture, QRectF(0, 0, 96, 96), QRectF(16, 16, 64, 64)};
    // With blur, tint and edge all at 0 nothing is left but the backdrop, so pixels can be
    // compared exactly. The white body must not show through.
    const GlassMaterial clear{.blurSigma = 0, .tintStrength = 0, .edgeHighlight = 0};
    const QImage through = paintedWith(clear, white, &backdrop);
    // The points fall in both colours: (30, 30) is in band 5, red, and (48, 52) in band 8, yellow.
    // The first is at the very start of its band, so a backdrop shifted by one pixel there would
    // change the colour.
    for (const QPoint p : {QPoint(30, 30), QPoint(48, 52), QPoint(70, 40)})
        EXPECT_EQ(through.pixel(p), picture.pixel(p)) << p.x() << "," << p.y();
}

TEST(MaterialRenderer, FallbacksWhileInputsAreMissing) {
    prepareGlassPrograms();
    const QImage picture = stripes(kSide, kSide);
    const QImage white = discBody(0xFFFFFFFFu);
    const EffectBackdrop backdrop{picture, QRectF(0, 0, 96, 96), QRectF(16, 16, 64, 64)};
    // Liquid glass without its program draws the plain backdrop, though the refraction program is
    // loaded.
    const GlassMaterial plainGlass{.blurSigma = 2, .edgeHighlight = 0};
    const GlassMaterial liquid{
        .presetId = "glass_liquid", .blurSigma = 2, .edgeHighlight = 0, .thicknessPx = 16, .refraction = 2};
    const QImage plain = paintedWith(plainGlass, white, &backdrop);
    // Shows that the liquid program is really in use. Otherwise the equality below would hold
    // without testing the fallback.
    EXPECT_NE(paintedWith(liquid, white, &backdrop), plain) << "the liquid program bends the backdrop";
    LiquidGlassShader& program = LiquidGlassShader::instance();
    // The loaded program is dropped first and the failure is set before loading again, so that
    // this load is the one that fails.
    program.resetForTesting();
    program.forceLoadFailureForTesting(true);
    program.ensureReady();
    // The two materials also differ in thickness and refraction, so equality means neither has an
    // effect without the program.
    EXPECT_EQ(paintedWith(liquid, white, &backdrop), plain);
    // The shader object is shared by the process, so it is put back in working order for the tests
    // that follow. The failure must be off before the reload.
    program.forceLoadFailureForTesting(false);
    program.resetForTesting();
    program.ensureReady();
    // A texture whose normal map is still loading paints flat.
    const std::string wood = "textures/walnut_wood.png";
    // The base texture is fully loaded first, so the normal map is the one input still missing.
    ASSERT_TRUE(test::settle(MaterialTextureCache::instance().ensure(wood)));
    const TextureMaterial flat{.textureAssetPath = wood};
    TextureMaterial lit = flat;
    lit.normalPath = "textures/walnut_wood_normal_never.png";
    // The second round checks that having painted once with the map missing changes nothing.
    for (int paint = 0; paint < 2; ++paint) EXPECT_EQ(paintedWith(lit, white), paintedWith(flat, white));
}

TEST(MaterialRenderer, TexturePlacement) {
    const QRectF body(10, 20, 100, 50);
    const TexturePlacement tile = texturePlacement(TextureMaterial{.scale = 500}, body, QSizeF(32, 32), 2);
    EXPECT_EQ(tile.origin, body.center());
    // A scale of 500 at raster scale 2 ends at 200, not 1000: the material's scale is bounded.
    EXPECT_DOUBLE_EQ(tile.scale, 200);
    // Cover: the picture's centre on the body's, scaled to cover it.
    const TextureMaterial cover{.fit = TextureFit::cover};
    const TexturePlacement fitted = texturePlacement(cover, body, QSizeF(50, 50), 1);
    // The larger ratio wins: 100 / 50 is 2 and 50 / 50 is 1. The picture becomes 100 x 100, and
    // centred on (60, 45) it starts at (10, -5).
    EXPECT_DOUBLE_EQ(fitted.scale, 2);
    EXPECT_EQ(fitted.origin, QPointF(10, -5));
    // Turned a quarter: the picture's width now runs down.
    const TexturePlacement turned =
        texturePlacement(TextureMaterial{.rotationDeg = 90, .fit = TextureFit::cover}, body, QSizeF(50, 25), 1);
    // After the turn the 50 x 25 picture is 25 wide and 50 high, so covering takes the larger of
    // 100 / 25 and 50 / 50. Ignoring the turn would give 2. The tolerance allows for the rounding
    // of sine and cosine.
    EXPECT_NEAR(turned.scale, 4, 1e-9);
    // An empty picture falls back to the tile placement.
    const TexturePlacement empty = texturePlacement(cover, body, QSizeF(0, 0), 3);
    // A picture of size 0 would mean dividing by zero to find the cover scale.
    EXPECT_EQ(empty.origin, body.center());
    EXPECT_DOUBLE_EQ(empty.scale, 3);
}

TEST(MaterialRenderer, KeyTagsFollowWhatTheFinishWaitsFor) {
    EXPECT_EQ(materialTags(SolidMaterial{}), "");
    EXPECT_EQ(materialTags(GlassMaterial{}), "") << "clear glass needs no noise";
    const std::string frosted = materialTags(GlassMaterial{.frost = 0.5});
    // Either value is right, because an earlier test may or may not have got the noise ready.
    EXPECT_TRUE(frosted == "|n=0" || frosted == "|n=1") << frosted;
    const std::string texture = materialTags(TextureMaterial{.textureAssetPath = "textures/never_there.png",
                                                             .normalPath = std::string("textures/never_normal.png")});
    // Checks the start of the tags and leaves what follows "ts=" open. Both pictures are reported
    // as pending, so the tags can change once they arrive.
    EXPECT_EQ(texture.rfind("|t=pending|n=pending|ts=", 0), 0u) << texture;
}

TEST(MaterialRenderer, EachFinishLookedAt) {
    prepareGlassPrograms();
    // A shipped texture that is not there: its painted wood stand-in.
    const std::string wood = "textures/oak_wood.png";
    ASSERT_TRUE(test::settle(MaterialTextureCache::instance().ensure(wood)));
    constexpr int kTile = 120, kGap = 12;
    // Six tiles in a row with a gap around each: 6 x 132 + 12 makes 804 pixels across and 144
    // down.
    QImage sheet(6 * (kTile + kGap) + kGap, kTile + 2 * kGap, QImage::Format_RGBA8888_Premultiplied);
    sheet.fill(0xFFFFFFFFu);
    const QImage picture = stripes(sheet.width(), sheet.height());
    Canvas canvas(sheet);
    canvas.drawImage(picture, QPointF());
    QImage body = blank(kTile, kTile);
    {
        // The inner block ends this canvas before the body is used as an image.
        Canvas shape(body);
        shape.drawRRect(RRect::fromRectXY(QRectF(0, 0, kTile, kTile), 24, 24), Paint::fill(0xFFFFFFFFu));
    }
    const std::vector<LayerMaterial> finishes = {
        SolidMaterial{.color = 0xFF2A7AD0u},
        MetalMaterial{.baseColor = 0xFFB0B4BCu, .roughness = 0.2, .anisotropy = 0.6},
        TextureMaterial{.textureAssetPath = wood, .scale = 0.4, .rotationDeg = 20},
        GlassMaterial{.blurSigma = 6, .edgeHighlight = 0.6, .thicknessPx = 4},
        GlassMaterial{.presetId = "glass_liquid", .blurSigma = 2, .thicknessPx = 10, .refraction = 1.5},
        GlassMaterial{.blurSigma = 6, .edgeHighlight = 0.6, .thicknessPx = 4},
    };
    for (std::size_t i = 0; i < finishes.size(); ++i) {
        // Tile 0 starts at x = 12 and tile 1 at x = 144.
        const QPointF at(kGap + double(i) * (kTile + kGap), kGap);
        // The backdrop is the clean stripe picture and not the sheet being painted, so no glass
        // picks up its neighbours.
        const EffectBackdrop backdrop{picture, QRectF(0, 0, sheet.width(), sheet.height()), QRectF(at, body.size())};
        // The last glass has no backdrop: its tint and rim alone.
        MaterialRenderer::paint(canvas, finishes[i], body, at, i + 1 < finishes.size() ? &backdrop : nullptr, 1, false);
    }
    test::keepForLook(sheet, "materials_each_finish");
    // The centre of the first tile, the solid one, is the one pixel checked here; the other
    // finishes are left to the eye.
    EXPECT_NE(sheet.pixel(kGap + kTile / 2, kGap + kTile / 2), picture.pixel(kGap + kTile / 2, kGap + kTile / 2));
}

}  // namespace
}  // namespace vd
