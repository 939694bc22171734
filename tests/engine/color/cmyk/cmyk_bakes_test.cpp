// The proof tables: grid layout, the gamut limit, ink colours, and how they look.
#include "engine/color/cmyk/cmyk_bakes.h"
#include "engine/color/cmyk/cmyk_transform.h"
#include "engine/color/icc/icc_profile.h"

#include "cmyk_fixture.h"

#include <QImage>

#include <gtest/gtest.h>

namespace vd {
namespace {

// QImage only wraps the bytes it is given, so copy() is needed to let the picture outlive the
// buffer. Rows are four bytes a pixel with no padding.
QImage imageOf(const QByteArray& rgba) {
    return QImage(reinterpret_cast<const uchar*>(rgba.constData()), kProofImageSide, kProofImageSide,
                  QImage::Format_RGBA8888)
        .copy();
}

TEST(CmykBakesTest, TablesFollowTheGridLayoutAndArePictures) {
    const auto result = bakeCmykTables({test::builtinCmykBytes(), CmykIntent::relativeColorimetric});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->description, "Coated CMYK (Vireldeck ink model)");
    const QImage proof = imageOf(result->buffers.proof), gamut = imageOf(result->buffers.gamut);
    const QImage inkCmy = imageOf(result->buffers.inkCmy), inkK = imageOf(result->buffers.inkK);
    // Grid colour (63, 0, 9): pure red with a little blue, at (1 × 64 + 63, 1 × 64 + 0).
    auto profile = IccProfile::parse(test::builtinCmykBytes());
    auto transform = CmykTransform::create(*profile);
    // The picture is 8 × 8 tiles of 64 × 64 pixels, with red along x and green along y inside a
    // tile. Blue picks the tile: 9 = 1 × 8 + 1 means row 1, column 1. Dividing by 63 brings a grid
    // step into the range 0 to 1.
    const GamutCheck red = cmykGamutCheck(*transform, 1.0, 0.0, 9 / 63.0);
    EXPECT_EQ(qRed(proof.pixel(127, 64)), std::lround(red.r * 255));
    EXPECT_EQ(qBlue(proof.pixel(127, 64)), std::lround(red.b * 255));
    // The gamut picture has two values only: white where the colour is out of gamut, black where
    // it can be printed.
    EXPECT_EQ(gamut.pixel(127, 64), red.outOfGamut ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    double inks[4];
    transform->rgbToCmyk(inks, 1.0, 0.0, 9 / 63.0);
    // Cyan, magenta and yellow share one picture, with magenta in its green channel; black has a
    // picture of its own and is read from red.
    EXPECT_EQ(qGreen(inkCmy.pixel(127, 64)), std::lround(inks[1] * 255));
    EXPECT_EQ(qRed(inkK.pixel(127, 64)), std::lround(inks[3] * 255));
    for (const QImage* image : {&proof, &gamut, &inkCmy, &inkK}) EXPECT_EQ(qAlpha(image->pixel(300, 300)), 255);
    // Saturated sRGB blue is beyond a coated press; mid grey is not.
    EXPECT_EQ(gamut.pixel(7 * 64 + 0, 7 * 64 + 0), qRgb(255, 255, 255));
    EXPECT_EQ(gamut.pixel(3 * 64 + 32, 3 * 64 + 32), qRgb(0, 0, 0));
    const QString out = test::outputDir("services_color_cmyk");
    proof.save(out + "/builtin_proof.png");
    gamut.save(out + "/builtin_gamut.png");
    inkCmy.save(out + "/builtin_ink_cmy.png");
    inkK.save(out + "/builtin_ink_k.png");
}

TEST(CmykBakesTest, ExactlyFiveIsInGamut) {
    // The limit itself still counts as printable; only a difference above 5 is out of gamut.
    EXPECT_FALSE(isOutOfGamut(5.0));
    EXPECT_TRUE(isOutOfGamut(5.0001));
    EXPECT_FALSE(isOutOfGamut(0.0));
}

TEST(CmykBakesTest, InkColoursAndRefusedBakes) {
    auto profile = IccProfile::parse(test::builtinCmykBytes());
    auto transform = CmykTransform::create(*profile);
    const auto inks = inkColorsOf(*transform);
    // The array holds red, green and blue for each ink in the order cyan, magenta, yellow, black,
    // so ink i starts at 3 × i: magenta at 3, black at 9.
    EXPECT_LT(inks[0], 0.3);   // cyan has little red
    EXPECT_GT(inks[2], 0.6);   // and much blue
    EXPECT_GT(inks[3], 0.7);   // magenta is red
    EXPECT_LT(inks[9] + inks[10] + inks[11], 0.6);  // black is dark
    EXPECT_FALSE(bakeCmykTables({"junk", CmykIntent::perceptual}));
    // This one is a readable ICC profile, unlike the junk above, but it describes RGB and so has
    // no inks to bake.
    EXPECT_FALSE(bakeCmykTables({test::readBytes(test::kGhostscriptRgb), CmykIntent::perceptual}));
    // A packed result must survive the round trip with its picture sizes and description intact.
    const auto packed = unpackCmykBakeResult(packCmykBakeResult(bakeCmykTables({test::builtinCmykBytes()})));
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->buffers.inkK.size(), kProofImageBytes);
    EXPECT_EQ(packed->description, "Coated CMYK (Vireldeck ink model)");
}

}  // namespace
}  // namespace vd
