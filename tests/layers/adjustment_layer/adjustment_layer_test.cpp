// What each adjustment kind keeps, and the copies of an adjustment layer.
#include "layers/adjustment_layer/adjustment_layer.h"
#include "layers/adjustments/black_white_mix.h"
#include "layers/adjustments/channel_mixer.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Fills in fields of several kinds at once, then sanitizes the same input for three kinds. Each
// result must keep its own fields and put the foreign ones back to 0.0 or to no value.
TEST(AdjustmentKind, SanitizeKeepsOnlyTheKindsFields) {
    ImageAdjustments given;
    given.brightness = 0.2;
    given.contrast = 0.1;
    given.exposure = 0.5;
    given.blacks = -0.1;
    given.vibrance = 0.3;
    given.lutId = "film";
    given.lutIntensity = 0.7;
    const ImageAdjustments bc = sanitizeFor(AdjustmentKind::brightnessContrast, given);
    EXPECT_EQ(bc.brightness, 0.2);
    EXPECT_EQ(bc.contrast, 0.1);
    EXPECT_EQ(bc.exposure, 0.0);
    EXPECT_FALSE(bc.lutId);
    const ImageAdjustments lookup = sanitizeFor(AdjustmentKind::colorLookup, given);
    EXPECT_EQ(lookup.lutId, "film");
    EXPECT_EQ(lookup.lutIntensity, 0.7);
    EXPECT_EQ(lookup.brightness, 0.0);
    const ImageAdjustments exposure = sanitizeFor(AdjustmentKind::exposure, given);
    EXPECT_EQ(exposure.exposure, 0.5);
    // blacks is kept along with exposure, so one kind may own several fields.
    EXPECT_EQ(exposure.blacks, -0.1);
    EXPECT_EQ(exposure.vibrance, 0.0);
    // Tokens are matched with regard to case, and an unknown one gives nullopt and no default
    // kind.
    EXPECT_EQ(adjustmentKindFromToken("Curves"), std::nullopt);
    EXPECT_EQ(adjustmentKindFromToken("curves"), AdjustmentKind::curves);
}

TEST(AdjustmentKind, BlackAndWhiteTakesAMixOrAMonochromeMixer) {
    const ImageAdjustments none = sanitizeFor(AdjustmentKind::blackAndWhite, ImageAdjustments{});
    // ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(none.channelMixer);
    // With neither a mix nor a mixer given, a monochrome mixer is filled in. Its weights add up to
    // 1: 0.3 + 0.59 + 0.11.
    EXPECT_EQ(*none.channelMixer, ChannelMixer::monochrome({0.3, 0.59, 0.11}));
    EXPECT_FALSE(none.blackWhite);
    ImageAdjustments withMix;
    // Both forms are given here. A mix with a non-zero amount wins, and the mixer is then dropped,
    // so the result never holds both.
    withMix.blackWhite = BlackWhiteMix{{}, 0.8};
    withMix.channelMixer = ChannelMixer::monochrome({0.2, 0.2, 0.6});
    const ImageAdjustments mixed = sanitizeFor(AdjustmentKind::blackAndWhite, withMix);
    EXPECT_TRUE(mixed.blackWhite);
    EXPECT_FALSE(mixed.channelMixer);
    // A mix of amount 0 counts as absent. The mixer that was given, 0.2, 0.2 and 0.6, is then
    // used, not the default weights.
    withMix.blackWhite->amount = 0;
    const ImageAdjustments fallback = sanitizeFor(AdjustmentKind::blackAndWhite, withMix);
    EXPECT_FALSE(fallback.blackWhite);
    EXPECT_EQ(*fallback.channelMixer, ChannelMixer::monochrome({0.2, 0.2, 0.6}));
}

TEST(AdjustmentLayer, CopiesApplyAdjustmentsAndClearMaskAndKeepFixedFields) {
    LayerCommon common;
    common.id = "A";
    common.name = "Grade";
    // Deliberately not empty, so that the null bounds checked below show that the layer discards
    // what it is given.
    common.bounds = QRectF(1, 2, 3, 4);
    ImageAdjustments given;
    given.brightness = 0.4;
    // The mask holds 2 x 2 = 4 bytes, one per pixel. It is there so that the copy has something to
    // clear.
    const AdjustmentLayer layer(common, AdjustmentKind::brightnessContrast, given,
                                LayerMask(QByteArray(4, '\xff'), 2, 2, QRectF(0, 0, 2, 2)));
    EXPECT_TRUE(layer.bounds().isNull());
    ImageAdjustments next;
    next.brightness = -0.2;
    // Exposure does not belong to brightnessContrast. Copying sanitizes again for the layer's
    // fixed kind, so this 1 comes out as 0.0 while the new brightness stays.
    next.exposure = 1;
    // The last argument clears the mask; the nullopt before it supplies no new one.
    const auto copy = layer.copyWith(next, std::nullopt, true);
    EXPECT_EQ(copy->adjustments().brightness, -0.2);
    EXPECT_EQ(copy->adjustments().exposure, 0.0);
    EXPECT_EQ(copy->mask(), nullptr);
    EXPECT_EQ(copy->adjustmentKind(), AdjustmentKind::brightnessContrast);
    // The name is taken over, but the 9 x 9 bounds are dropped just as in the constructor, so no
    // copy can give the layer bounds.
    const LayerPtr renamed = layer.copyWithCommon(layer.common().copyWith(std::nullopt, "Renamed", std::nullopt,
                                                                          std::nullopt, std::nullopt, std::nullopt,
                                                                          std::nullopt, std::nullopt, std::nullopt,
                                                                          QRectF(0, 0, 9, 9)));
    EXPECT_EQ(renamed->name(), "Renamed");
    EXPECT_TRUE(renamed->bounds().isNull());
}

}  // namespace
}  // namespace vd
