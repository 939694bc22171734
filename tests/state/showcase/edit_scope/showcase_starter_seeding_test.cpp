/*
 * Seeds a starter showcase into a newly opened document and checks when that must not happen.
 * Seeding waits for the icon to render, takes a backdrop colour from it and writes the timeline
 * through the studio edits. The fixture replaces the catalog and the icon render, and a shared
 * seam lets a test change state, fail or stall in the middle of that wait. The backdrop tests use
 * the same seam to tell a colour read from the icon from the fallback.
 */
#include "state/showcase/edit_scope/showcase_starter_seeding.h"

#include "framework/async/one_shot_gate.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_icon_backdrop.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "support/shipped_showcase_catalog.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>

namespace vd {
namespace {

// The icon render seam: a picture of one colour, or null; `during` runs while it "renders", to
// change the world under a waiting seeding.
struct IconSeam {
    QImage picture;
    std::function<void()> during;
    // Held closed, the render is late until it opens.
    std::shared_ptr<OneShotGate> late;
};

struct SeedingFixture {
    // Shared with the render closure, which reads the fields on each render, so a test can change
    // them after the container is built.
    std::shared_ptr<IconSeam> icon = std::make_shared<IconSeam>();
    ProviderContainer providers{{
        showcaseReadyCatalogProvider.overrideWithValue(
            AsyncValue<ShowcaseAssetCatalog>::data(test::shippedShowcaseCatalog())),
        showcaseIconRenderProvider.overrideWith([seam = icon](Ref&) {
            return ShowcaseIconRender([seam](int) -> Task<QImage> {
                if (seam->during) seam->during();
                // The local copy keeps the gate alive while the coroutine is suspended on it, even
                // if the test resets the seam's pointer meanwhile.
                if (const std::shared_ptr<OneShotGate> late = seam->late) co_await *late;
                co_return seam->picture;
            });
        }),
    }};
    AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
    AppIconStudioControllerEdits edits{studio};

    SeedingFixture() { providers.notifier(showcaseWorkspaceProvider).open("session-a"); }
    bool seed(bool mounted = true) {
        // The host's presence is passed as a function to ask, not as a value. The call blocks
        // until seeding ends and gives true only when a starter was written.
        return QCoro::waitFor(seedShowcaseIfNeeded(providers, &edits, [mounted] { return mounted; }));
    }
    const std::optional<ShowcaseTimeline>& showcase() { return providers.read(appIconStudioProvider).showcase; }
};

TEST(ShowcaseStarterSeedingTest, ANewDocumentGetsTheStarterOnThePhoneWithTheIconsColour) {
    SeedingFixture f;
    f.icon->picture = QImage(128, 128, QImage::Format_RGBA8888);
    f.icon->picture.fill(QColor(0x20, 0x60, 0xE0));
    ASSERT_TRUE(f.seed());
    ASSERT_TRUE(f.showcase());
    EXPECT_EQ(f.showcase()->settings.deviceId, "phone_island");
    // The seed colour is the one the backdrop key holds.
    EXPECT_NE(f.showcase()->toJson().dump().find(std::to_string(0xFF2060E0u)), std::string::npos)
        << f.showcase()->toJson().dump();
}

TEST(ShowcaseStarterSeedingTest, AnythingThatMovedOnDuringTheWaitsWins) {
    struct Case {
        const char* name;
        std::function<void(SeedingFixture&)> during;
        bool mounted;
    };
    const Case cases[] = {
        {"session switched",
         [](SeedingFixture& f) { f.providers.notifier(showcaseWorkspaceProvider).open("session-b"); }, true},
        {"host gone", nullptr, false},
        {"Showcase set meanwhile",
         [](SeedingFixture& f) {
             ShowcaseTimeline opened;
             opened.settings.deviceId = "opened";
             f.studio.setShowcase(opened);
         },
         true},
    };
    for (const Case& c : cases) {
        SeedingFixture f;
        // The change runs inside the render, so seeding has begun by then. The references stay
        // valid because seed() returns only once the seeding is over.
        if (c.during) f.icon->during = [&f, &c] { c.during(f); };
        EXPECT_FALSE(f.seed(c.mounted)) << c.name;
        EXPECT_TRUE(!f.showcase() || f.showcase()->settings.deviceId == "opened") << c.name;
    }
}

TEST(ShowcaseStarterSeedingTest, ADocumentWithAShowcaseIsLeftAlone) {
    SeedingFixture f;
    ShowcaseTimeline existing;
    existing.settings.durationMs = 4321;
    f.studio.setShowcase(existing);
    EXPECT_FALSE(f.seed());
    EXPECT_EQ(f.showcase()->settings.durationMs, 4321);
}

TEST(ShowcaseIconBackdropTest, FallsBackWhenTheIconRendersNothingOrFails) {
    SeedingFixture f;
    // The seam's picture is still null here, which stands for an icon that renders nothing.
    EXPECT_EQ(QCoro::waitFor(showcaseIconBackdrop(f.providers)), kShowcaseFallbackBackdrop);
    f.icon->during = [] { throw std::runtime_error("no design"); };
    EXPECT_EQ(QCoro::waitFor(showcaseIconBackdrop(f.providers)), kShowcaseFallbackBackdrop);
}

TEST(ShowcaseIconBackdropTest, AnIconLaterThanTheWaitGivesTheFallbackAndOneInTimeItsColour) {
    SeedingFixture f;
    f.icon->picture = QImage(128, 128, QImage::Format_RGBA8888);
    f.icon->picture.fill(QColor(0x20, 0x60, 0xE0));
    f.icon->late = std::make_shared<OneShotGate>();
    // The gate is shut, so only the 20 ms limit can end this wait.
    EXPECT_EQ(QCoro::waitFor(showcaseIconBackdropWithin(f.providers, std::chrono::milliseconds(20))),
              kShowcaseFallbackBackdrop);
    // The late render still ends, and what it brings is dropped.
    f.icon->late->open();
    // Without the reset the next render would still go through the gate. The 60 seconds are ample,
    // so a slow machine does not get the fallback by mistake.
    f.icon->late.reset();
    EXPECT_EQ(QCoro::waitFor(showcaseIconBackdropWithin(f.providers, std::chrono::seconds(60))), 0xFF2060E0u);
}

}  // namespace
}  // namespace vd
