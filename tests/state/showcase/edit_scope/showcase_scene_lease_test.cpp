#include "state/showcase/edit_scope/showcase_live_scene_registry.h"

#include "services/showcase/renderer/showcase_renderer.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <stdexcept>

namespace vd {
namespace {

class FakeLive : public ShowcaseLiveScene {
  public:
    ShowcaseSceneDriver* driver = nullptr;
    std::vector<bool> holds;
    // What a wait for the current icon answers: true, false (the scene went) or a failure.
    std::function<bool()> iconAnswer = [] { return true; };
    int iconWaits = 0;
    ShowcaseSceneDriver* liveDriver() override { return driver; }
    void presentCurrent() override {}
    void holdShots(bool hold) override { holds.push_back(hold); }
    Task<bool> currentIcon() override {
        ++iconWaits;
        co_return iconAnswer();
    }
};

std::vector<Override> seams(bool iconFails) {
    return {
        showcaseReadyCatalogProvider.overrideWithValue(
            AsyncValue<ShowcaseAssetCatalog>::data(ShowcaseAssetCatalog(std::vector<ShowcaseCatalogEntry>{}))),
        showcaseIconRenderProvider.overrideWithValue(ShowcaseIconRender([iconFails](int size) -> Task<QImage> {
            if (iconFails) throw std::runtime_error("no design");
            QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
            icon.fill(Qt::red);
            co_return icon;
        })),
    };
}

// Why the lease failed, or empty when it did not.
Task<std::string> leaseFailure(ProviderContainer& providers) {
    try {
        std::optional<ShowcaseSceneLease> lease = co_await showcaseSceneLease(providers);
        if (lease) lease->release();
    } catch (const ShowcaseIconUnavailable& error) {
        co_return error.what();
    }
    co_return "";
}

TEST(ShowcaseSceneLeaseTest, TheLiveDriverIsLentAndHoldsItsShotsUntilRelease) {
    ProviderContainer providers(seams(false));
    FakeLive live;
    auto* stand = reinterpret_cast<ShowcaseSceneDriver*>(&live);  // never called through
    live.driver = stand;
    ShowcaseLiveSceneRegistry::instance().setLive(&live);
    std::optional<ShowcaseSceneLease> lease = QCoro::waitFor(showcaseSceneLease(providers));
    ASSERT_TRUE(lease);
    EXPECT_EQ(lease->driver, stand);
    EXPECT_EQ(live.iconWaits, 1) << "lent once it shows the current icon";
    EXPECT_EQ(live.holds, std::vector<bool>{true});
    lease->release();
    EXPECT_EQ(live.holds, (std::vector<bool>{true, false}));
    // A viewport built anew while the scene is lent holds its shots until the release too.
    lease = QCoro::waitFor(showcaseSceneLease(providers));
    FakeLive rebuilt;
    rebuilt.driver = stand;
    ShowcaseLiveSceneRegistry::instance().setLive(&rebuilt);
    EXPECT_EQ(rebuilt.holds, std::vector<bool>{true});
    lease->release();
    EXPECT_EQ(rebuilt.holds, (std::vector<bool>{true, false}));
    EXPECT_EQ(live.holds, (std::vector<bool>{true, false, true}));
    ShowcaseLiveSceneRegistry::instance().setLive(&live);
    live.holds = {true, false};

    // An icon that cannot be drawn fails the lease with its reason, and nothing is held.
    live.iconAnswer = []() -> bool { throw ShowcaseIconUnavailable("Flatten needs a canvas with a positive size"); };
    EXPECT_EQ(QCoro::waitFor(leaseFailure(providers)),
              "the icon of the design could not be drawn - Flatten needs a canvas with a positive size");
    EXPECT_EQ(live.holds.size(), 2u);
    // A viewport that goes while its icon is drawn hands over to a headless driver.
    live.iconAnswer = [&live] {
        ShowcaseLiveSceneRegistry::instance().clearLive(&live);
        return false;
    };
    lease = QCoro::waitFor(showcaseSceneLease(providers));
    ASSERT_TRUE(lease && lease->driver);
    EXPECT_NE(lease->driver, stand);
    lease->release();
    ShowcaseLiveSceneRegistry::instance().clearLive(&live);
    EXPECT_EQ(ShowcaseLiveSceneRegistry::instance().live(), nullptr);
}

// Borrows the scene, notes that it was lent and gives it back.
Task<void> borrowAndNote(ProviderContainer& providers, bool& lent) {
    std::optional<ShowcaseSceneLease> lease = co_await showcaseSceneLease(providers);
    lent = true;
    if (lease) lease->release();
}

// Two borrowers at once would each apply their shot to the one renderer and capture whichever
// landed last: the second waits for the first's release, on the live driver and on a headless one.
TEST(ShowcaseSceneLeaseTest, ASecondBorrowerWaitsUntilTheFirstGivesTheSceneBack) {
    ProviderContainer providers(seams(false));
    FakeLive live;
    live.driver = reinterpret_cast<ShowcaseSceneDriver*>(&live);  // never called through
    for (const bool viewport : {true, false}) {
        if (viewport) ShowcaseLiveSceneRegistry::instance().setLive(&live);
        std::optional<ShowcaseSceneLease> first = QCoro::waitFor(showcaseSceneLease(providers));
        ASSERT_TRUE(first);
        bool secondLent = false;
        Task<void> second = borrowAndNote(providers, secondLent);
        QCoreApplication::processEvents();
        EXPECT_FALSE(secondLent) << "viewport " << viewport;
        first->release();
        QCoro::waitFor(std::move(second));
        EXPECT_TRUE(secondLent) << "viewport " << viewport;
        ShowcaseLiveSceneRegistry::instance().clearLive(&live);
    }
    EXPECT_EQ(live.holds, (std::vector<bool>{true, false, true, false}));
    // A lease that failed gives the turn back.
    ProviderContainer failing(seams(true));
    EXPECT_FALSE(QCoro::waitFor(leaseFailure(failing)).empty());
    bool lent = false;
    QCoro::waitFor(borrowAndNote(providers, lent));
    EXPECT_TRUE(lent);
}

TEST(ShowcaseSceneLeaseTest, WithoutAViewportAHeadlessDriverIsMadeAndAFailedIconRenderReachesTheCaller) {
    ProviderContainer providers(seams(false));
    for (int i = 0; i < 10; ++i) {
        std::optional<ShowcaseSceneLease> lease = QCoro::waitFor(showcaseSceneLease(providers));
        ASSERT_TRUE(lease && lease->driver);
        lease->release();
    }
    ProviderContainer failing(seams(true));
    EXPECT_EQ(QCoro::waitFor(leaseFailure(failing)), "the icon of the design could not be drawn - no design");
}

}  // namespace
}  // namespace vd
