// An export draws all its frames into one swap chain: made by its first capture, kept while the
// size stays, and let go when the export ends.
#include "services/showcase/renderer/gpu/phone_glb_fixture.h"
#include "services/showcase/renderer/gpu_showcase_backend.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "services/showcase/renderer/showcase_viewer.h"

#include "support/settle_task.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

using test::settle;

TEST(ShowcaseExportSwapChain, ThirtyFramesOfAnExportShareOneSwapChainThatTheEndOfTheExportLetsGo) {
    if (!showcaseDisplayAvailable()) GTEST_SKIP() << "needs an X display";
    auto made = std::make_unique<GpuShowcaseBackend>();
    GpuShowcaseBackend& backend = *made;
    ShowcaseRenderer renderer(std::move(made));
    ASSERT_EQ(settle(renderer.probe()), ShowcaseRendererAvailability(ShowcaseAvailable{}));
    settle(renderer.loadDevice({.id = "phone", .modelBytes = test::phoneGlb()}));
    ShowcaseRenderState state;
    state.camera.position = {0.12, 0.06, 0.42};
    state.camera.focalLengthMm = 50;
    const ShowcaseViewer& viewer = *backend.viewerForTesting();

    const QSize size(64, 36);
    for (int frame = 0; frame < 30; ++frame) {
        state.camera.position.x = 0.12 - 0.004 * frame;
        const QByteArray pixels = frame % 2 ? settle(renderer.renderEnhancedFrame(state, size))
                                            : settle(renderer.renderFrame(state, size));
        ASSERT_EQ(pixels.size(), 64 * 36 * 4);
    }
    EXPECT_EQ(viewer.exportTargetsMade(), 1);
    EXPECT_TRUE(viewer.holdsExportTarget());
    settle(renderer.endExport());
    EXPECT_FALSE(viewer.holdsExportTarget());

    // The next export makes its own; a frame of another size needs another.
    settle(renderer.renderFrame(state, size));
    EXPECT_EQ(viewer.exportTargetsMade(), 2);
    settle(renderer.renderFrame(state, QSize(48, 48)));
    EXPECT_EQ(viewer.exportTargetsMade(), 3);
    settle(renderer.endExport());
    EXPECT_FALSE(viewer.holdsExportTarget());
}

}  // namespace
}  // namespace vd
