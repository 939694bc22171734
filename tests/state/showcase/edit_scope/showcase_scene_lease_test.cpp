#include "state/showcase/edit_scope/showcase_live_scene_registry.h"

#include "services/showcase/renderer/showcase_renderer.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <stdexcept>

namespace vd {
namespace {

class FakeLive : public ShowcaseLiveScene {
  public:
    ShowcaseSceneDriver* driver = nullptr;
    std::vector<bool> holds;
    std::vector<QRgb> icons;
    ShowcaseSceneDriver* liveDriver() override { return driver; }
    void presentCurrent() override {}
    void holdShots(bool hold) override { holds.push_back(hold); }
    void showIcon(const QImage& icon) override {
        EXPECT_TRUE(holds.empty()) << "the icon is shown before the scene is lent";
        icons.push_back(icon.pixel(0, 0));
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

Task<bool> leaseFails(ProviderContainer& providers) {
    try {
        std::optional<ShowcaseSceneLease> lease = co_await showcaseSceneLease(providers);
        if (lease) lease->release();
    } catch (const std::runtime_error&) {
        co_return true;
    }
    co_return false;
}

TEST(ShowcaseSceneLeaseTest, TheLiveDriverIsLentWithTheOpenDesignsIconAndHoldsItsShotsUntilRelease) {
    ProviderContainer providers(seams(false));
    FakeLive live;
    auto* stand = reinterpret_cast<ShowcaseSceneDriver*>(&live);  // never called through
    live.driver = stand;
    ShowcaseLiveSceneRegistry::instance().setLive(&live);
    std::optional<ShowcaseSceneLease> lease = QCoro::waitFor(showcaseSceneLease(providers));
    ASSERT_TRUE(lease);
    EXPECT_EQ(lease->driver, stand);
    EXPECT_EQ(live.icons, std::vector<QRgb>{0xFFFF0000u}) << "the open design's icon, drawn for the lease";
    EXPECT_EQ(live.holds, std::vector<bool>{true});
    lease->release();
    EXPECT_EQ(live.holds, (std::vector<bool>{true, false}));
    ShowcaseLiveSceneRegistry::instance().clearLive(&live);
    EXPECT_EQ(ShowcaseLiveSceneRegistry::instance().live(), nullptr);
}

TEST(ShowcaseSceneLeaseTest, WithoutAViewportAHeadlessDriverIsMadeAndAFailedIconRenderReachesTheCaller) {
    ProviderContainer providers(seams(false));
    for (int i = 0; i < 10; ++i) {
        std::optional<ShowcaseSceneLease> lease = QCoro::waitFor(showcaseSceneLease(providers));
        ASSERT_TRUE(lease && lease->driver);
        lease->release();
    }
    ProviderContainer failing(seams(true));
    EXPECT_TRUE(QCoro::waitFor(leaseFails(failing)));
}

}  // namespace
}  // namespace vd
