// Grading for bakes and adjustment layers with the shipped looks: the LUT found by its id (older
// ids too) and loaded before the grade, and the live grade leaving a missing table out.
#include "engine/adjustment/graded_image.h"
#include "layers/adjustment_layer/adjustment_layer.h"
#include "layers/adjustments/image_adjustments.h"
#include "engine/adjustment/adjustment_installs.h"
#include "engine/image/lut/lut_texture_cache.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Grades a small square of one colour by the two routes that bakes and adjustment layers take. The
// bake is a coroutine that waits for the LUT to load, so its result must show the look, whereas
// the layer route answers at once with whatever is loaded. One colour is enough, since each
// expected pixel can be worked out by hand.
QImage colourSquare() {
    QImage square(6, 6, QImage::Format_RGBA8888_Premultiplied);
    square.fill(QColor(200, 60, 30));
    return square;
}

TEST(GradedImage, BakesLoadTheShippedLookFirst) {
    ASSERT_TRUE(builtInLutAsset("polaroid"));
    EXPECT_TRUE(builtInLutAsset("polaroid")->endsWith("luts/instant_film.png"));
    EXPECT_TRUE(QFile::exists(*builtInLutAsset("bw")));
    EXPECT_FALSE(builtInLutAsset("Warm"));
    // The cache finds the shipped looks through this function, so it must be set before the bake;
    // it is taken out again at the end because the cache is shared.
    LutTextureCache::instance().setBuiltInLuts(&builtInLutAsset);
    ImageAdjustments a;
    a.lutId = "bw";
    const std::optional<QImage> baked = QCoro::waitFor(gradeImageForBake(a, "bake:test", colourSquare()));
    ASSERT_TRUE(baked);
    const QColor pixel = baked->pixelColor(3, 3);
    // A grey pixel has nearly equal channels; the sum of the two gaps may reach 3 to allow for
    // rounding.
    EXPECT_LE(std::abs(pixel.red() - pixel.green()) + std::abs(pixel.green() - pixel.blue()), 3) << "the B&W look";
    EXPECT_NE(pixel.red(), 200);
    LutTextureCache::instance().setBuiltInLuts({});
}

TEST(GradedImage, AnAdjustmentLayerGradesWithWhatIsReadyAndNothingWhenNeutral) {
    ASSERT_TRUE(ensureAdjustmentShaderReady());
    LayerCommon common;
    common.id = "adjust";
    ImageAdjustments invert;
    invert.invert = 1;
    const AdjustmentLayer inverting(common, AdjustmentKind::invert, invert);
    const std::optional<QImage> graded = gradeBelowAdjustmentLayer(colourSquare(), inverting);
    ASSERT_TRUE(graded);
    // Inverting takes each channel from 255: 200, 60 and 30 become 55, 195 and 225.
    EXPECT_EQ(graded->pixelColor(2, 2), QColor(55, 195, 225));
    ImageAdjustments look;
    look.lutId = "not-loaded";
    const AdjustmentLayer looking(common, AdjustmentKind::colorLookup, look);
    const std::optional<QImage> unlooked = gradeBelowAdjustmentLayer(colourSquare(), looking);
    ASSERT_TRUE(unlooked);
    EXPECT_EQ(unlooked->pixelColor(2, 2), QColor(200, 60, 30)) << "a missing LUT is left out of this frame";
    // Neutral adjustments give no picture at all rather than a copy, so callers must check the
    // result before they use it.
    EXPECT_FALSE(gradeBelowAdjustmentLayer(colourSquare(), AdjustmentLayer(common, AdjustmentKind::invert, {})));
}

}  // namespace
}  // namespace vd
