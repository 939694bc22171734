/*
 * Arms and disarms the canvas eyedropper through one owner and counts how often the sampler is
 * asked to refresh its composite.
 */
#include "state/library/canvas_color_sampler.h"
#include "state/preferences/eyedropper_pick_notifier.h"
#include "ui/color_picker/popover_canvas_pick.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

struct CountingSampler : CanvasColorSampler {
    int refreshes = 0;
    void refreshComposite() override { ++refreshes; }
};

TEST(PickColorFromCanvas, ArmingPreparesTheCanvasSamplerOnlyWhenItArms) {
    auto sampler = std::make_shared<CountingSampler>();
    ProviderContainer container{
        {canvasColorSamplerProvider.overrideWithValue(std::shared_ptr<CanvasColorSampler>(sampler))}};
    // Only the address matters: passing it twice marks both calls as the same owner.
    int owner = 0;
    auto first = pickColorFromCanvas(container, &owner, {});
    EXPECT_TRUE(container.read(eyedropperPickActiveProvider));
    EXPECT_EQ(sampler->refreshes, 1);
    // The same owner again disarms: nothing to prepare.
    auto second = pickColorFromCanvas(container, &owner, {});
    EXPECT_FALSE(container.read(eyedropperPickActiveProvider));
    EXPECT_EQ(sampler->refreshes, 1);
    // Both results stay alive to the end of the test; the casts only mark them as used.
    static_cast<void>(first);
    static_cast<void>(second);
}

}  // namespace
}  // namespace vd
