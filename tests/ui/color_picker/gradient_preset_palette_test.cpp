/*
 * Drives the gradient palette with real mouse events and checks it against the library and recents
 * kept in the provider container. Clicks on swatches reach the test through the callback that
 * fills the chosen list, while adding and removing show up in the library provider or the swatch
 * lists. The steps build on each other, so the counts hold only in this order.
 */
#include "ui/color_picker/gradient_preset_palette.h"

#include "picker_fixture.h"
#include "state/library/recent_fills.h"
#include "ui/color_picker/color_swatches.h"
#include "ui/color_picker/gradient_edits.h"

#include <QElapsedTimer>

namespace vd {
namespace {

class GradientPresetPaletteTest : public test::PickerTest {};

TEST_F(GradientPresetPaletteTest, SavesKeepOnlyStopsAndALongPressRemoves) {
    GradientFill radial;
    radial.type = GradientType::radial;
    radial.radius = 0.8;
    radial.stops = {{0xFF000000u, 0.0}, {0xFFFFFFFFu, 1.0}};
    std::vector<GradientFill> chosen;
    auto* palette = new GradientPresetPalette(
        *container, radial, true, [] {}, [&](const GradientFill& g) { chosen.push_back(g); }, window.get());
    palette->setFixedWidth(240);
    palette->show();
    EXPECT_TRUE(palette->savedSwatches().empty());
    EXPECT_TRUE(palette->recentSwatches().empty());

    QTest::mouseClick(palette->addButton(), Qt::LeftButton);
    QTest::qWait(10);
    ASSERT_EQ(palette->savedSwatches().size(), 1u);
    EXPECT_FALSE(palette->savedSwatches()[0]->selected()) << "saved as linear, so not the radial current";
    QTest::mouseClick(palette->savedSwatches()[0], Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].type, GradientType::linear);
    EXPECT_EQ(chosen[0].stops, radial.stops);

    // Only preset 3 (and an equal recent) is marked when it is current.
    container->notifier(recentGradientsProvider).add(kGradientPresets[2]);
    palette->setCurrent(kGradientPresets[2], true);
    QTest::qWait(10);
    // Adding up the booleans catches a second marked preset, which checking preset 3 alone would
    // not.
    int marked = 0;
    for (auto* swatch : palette->presetSwatches()) marked += swatch->selected();
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(palette->presetSwatches()[2]->selected());
    ASSERT_EQ(palette->recentSwatches().size(), 1u);
    EXPECT_TRUE(palette->recentSwatches()[0]->selected());

    // A held press on a saved swatch removes it; on a preset it does nothing.
    QTest::mousePress(palette->presetSwatches()[0], Qt::LeftButton);
    QTest::qWait(600);
    QTest::mouseRelease(palette->presetSwatches()[0], Qt::LeftButton);
    EXPECT_EQ(container->read(gradientLibraryProvider).size(), 1u);
    // No release follows, so the removal has to come from the hold itself while the button is
    // still down.
    QTest::mousePress(palette->savedSwatches()[0], Qt::LeftButton);
    QTest::qWait(600);
    EXPECT_TRUE(container->read(gradientLibraryProvider).empty());
    // One choice came from the click on the saved swatch and one from the preset's release.
    EXPECT_EQ(chosen.size(), 2u) << "only the preset's release chose it; the removal chose nothing";
}

}  // namespace
}  // namespace vd
