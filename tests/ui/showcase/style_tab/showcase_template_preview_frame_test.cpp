#include "ui/showcase/style_tab/showcase_template_preview_frame.h"

#include "services/showcase/scene/showcase_evaluator.h"
#include "services/showcase/timeline/showcase_aspect.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "support/shipped_showcase_catalog.h"
#include "ui/showcase/style_tab/showcase_template_previews.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Every template's preview moment shows a quarter of the device or more, or as much of it as
// any moment of the move does; a move that opens on the device keeps its first frame, and the
// two that open on the bare screen glass are shown once the device is in view.
TEST(ShowcaseTemplatePreviewFrameTest, EveryPreviewShowsTheDeviceAsFullyAsItsMoveAllows) {
    const ShowcaseAssetCatalog& catalog = test::shippedShowcaseCatalog();
    ProviderContainer providers({showcaseLatestCatalogProvider.overrideWithValue(std::optional(catalog))});
    for (const ShowcaseTemplate& templ : showcaseTemplateLibrary()) {
        const std::optional<ShowcaseTemplatePreviewShot> shot = showcaseTemplatePreviewShot(providers, templ);
        ASSERT_TRUE(shot) << templ.id;
        const ShowcaseStage stage =
            showcaseStageInCatalog(catalog.entries(), *catalog[shot->deviceId], shot->timeline.settings.iconPlacement);
        const auto inFrame = [&](int64_t t) {
            return showcaseDeviceInFrame(evaluateShowcase(shot->timeline, double(t), stage), stage,
                                         showcaseAspectRatio(shot->timeline.settings.aspect));
        };
        const double shown = inFrame(shot->tMs);
        if (inFrame(0) >= 0.25) {
            EXPECT_EQ(shot->tMs, 0) << templ.id;
            continue;
        }
        for (int64_t t = 0; t <= shot->timeline.settings.durationMs; t += 250)
            EXPECT_LE(inFrame(t), shown + 0.011) << templ.id << " at " << t;
        if (templ.id == "screen_macro_pullback" || templ.id == "screen_dutch_close") {
            EXPECT_GT(shot->tMs, 0) << templ.id;
            EXPECT_GT(shown, 2 * inFrame(0)) << templ.id;
        }
    }
}

TEST(ShowcaseTemplatePreviewFrameTest, TheDeviceInFrameIsTheShareOfItsBoxInView) {
    ShowcaseStage stage;
    stage.bounds = {{-0.05, -0.05, -0.05}, {0.05, 0.05, 0.05}};
    ShowcaseShot shot;
    shot.renderState.camera = ShowcaseCamera{{0, 0, 1}, {0, 0, 0}, 0, 50};
    EXPECT_DOUBLE_EQ(showcaseDeviceInFrame(shot, stage, 1.0), 1.0) << "small and centred";
    shot.renderState.devicePose = showcasePoseMatrix(ShowcasePoseKey{.x = 5});
    EXPECT_DOUBLE_EQ(showcaseDeviceInFrame(shot, stage, 1.0), 0.0) << "out to the side";
    shot.renderState.camera.position = {0, 0, 0.02};
    shot.renderState.devicePose = glm::dmat4(1.0);
    EXPECT_DOUBLE_EQ(showcaseDeviceInFrame(shot, stage, 1.0), 0.0) << "the camera within its reach";
}

}  // namespace
}  // namespace vd
