#include "support/resident_memory.h"
#include "support/showcase_display_fixture.h"

#include "framework/providers/provider_container.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"
#include "state/showcase/edit_scope/showcase_starter_seeding.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <cstdio>

namespace vd {
namespace {

// One render as a tool makes it with the screen closed: borrow, apply the shot, capture, give back.
Task<bool> renderOnce(ProviderContainer& providers) {
    std::optional<ShowcaseSceneLease> lease = co_await showcaseSceneLease(providers);
    if (!lease) co_return false;
    const std::optional<ShowcaseShot> shot = providers.read(showcaseShotProvider);
    bool ok = false;
    if (shot) {
        ok = co_await lease->driver->applyScene(*shot, true);
        if (ok) {
            QByteArray pixels =
                co_await ShowcaseRenderer::instance().renderFrame(lease->driver->stateFor(*shot), QSize(320, 180));
            ok = !pixels.isEmpty();
        }
    }
    lease->release();
    co_return ok;
}

TEST(ShowcaseSceneLeaseDisplayTest, ToolRendersWithTheScreenClosedLeaveNothingBehind) {
    ProviderContainer providers(localShowcaseAssetOverrides());
    AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
    AppIconStudioControllerEdits edits{studio};
    providers.notifier(showcaseWorkspaceProvider).open("session");
    ASSERT_TRUE(QCoro::waitFor(seedShowcaseIfNeeded(providers, &edits, [] { return true; })));
    ASSERT_EQ(ShowcaseLiveSceneRegistry::instance().live(), nullptr);
    // The application probes the renderer before anything renders.
    ASSERT_TRUE(std::holds_alternative<ShowcaseAvailable>(QCoro::waitFor(ShowcaseRenderer::instance().probe())));

    // The first renders start the engine and fill its caches.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(QCoro::waitFor(renderOnce(providers)));
    // Two rounds of four, judged by the heap in use: the allocator keeps some after the first; a
    // driver kept per render (a scene with its model and textures, many MiB) would make the second
    // grow as much.
    constexpr int kRound = 4;
    const long before = test::heapInUseKb();
    for (int i = 0; i < kRound; ++i) ASSERT_TRUE(QCoro::waitFor(renderOnce(providers)));
    const long afterOne = test::heapInUseKb();
    for (int i = 0; i < kRound; ++i) ASSERT_TRUE(QCoro::waitFor(renderOnce(providers)));
    const long afterTwo = test::heapInUseKb();
    std::printf("heap in use around tool renders: before %ld KiB, after a round %ld KiB, after two %ld KiB\n",
                before, afterOne, afterTwo);
    EXPECT_LT(afterTwo - afterOne, 16 * 1024);
}

}  // namespace
}  // namespace vd
