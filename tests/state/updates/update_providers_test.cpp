#include "state/updates/update_providers.h"
#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

namespace vd {
namespace {

struct FakeEnv {
    std::optional<int64_t> installed;
    std::optional<LatestRelease> latest;
    int feedReads = 0;
    int checks = 0;

    UpdateCheckEnv env() {
        UpdateCheckEnv e;
        e.installedBuild = [this] { return installed; };
        e.latestRelease = [this]() -> Task<std::optional<LatestRelease>> {
            ++feedReads;
            co_return latest;
        };
        e.check = [this] { ++checks; };
        return e;
    }
};

std::optional<AppUpdateOffer> offerFor(FakeEnv& fake, std::shared_ptr<PreferenceStore> prefs) {
    ProviderContainer container(
        {preferenceStoreProvider.overrideWithValue(prefs), updateCheckEnvProvider.overrideWithValue(fake.env())});
    QCoro::waitFor(container.future(updateAvailableProvider));
    return container.read(appUpdateProvider);
}

TEST(UpdateProviders, OffersOnlyANewerBuildWhileChecksAreOn) {
    struct Case {
        std::optional<int64_t> installed;
        std::optional<LatestRelease> latest;
        std::optional<AppUpdateOffer> offer;
    };
    const std::vector<Case> cases = {
        {41, LatestRelease{"1.6.0", 42}, AppUpdateOffer{"1.6.0"}},
        {41, LatestRelease{"1.5.0", 41}, std::nullopt},
        {41, LatestRelease{"1.4.0", 40}, std::nullopt},
        {std::nullopt, LatestRelease{"1.6.0", 42}, std::nullopt},
        {41, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        FakeEnv fake{c.installed, c.latest};
        EXPECT_EQ(offerFor(fake, std::make_shared<MemoryPreferenceStore>()), c.offer);
    }
}

TEST(UpdateProviders, ChecksTurnedOffReadNoFeed) {
    auto prefs = std::make_shared<MemoryPreferenceStore>();
    prefs->setBool(UpdateAutoCheckNotifier::preferenceKey, false);
    FakeEnv fake{41, LatestRelease{"2.0", 50}};
    EXPECT_EQ(offerFor(fake, prefs), std::nullopt);
    EXPECT_EQ(fake.feedReads, 0);
}

TEST(UpdateProviders, ApplyingHandsOverToTheCheckAndTheDismissedBuildIsRead) {
    auto prefs = std::make_shared<MemoryPreferenceStore>();
    FakeEnv fake;
    ProviderContainer container(
        {preferenceStoreProvider.overrideWithValue(prefs), updateCheckEnvProvider.overrideWithValue(fake.env())});
    EXPECT_EQ(container.read(updateCardDismissalProvider), std::nullopt);
    EXPECT_EQ(container.read(webUpdateProvider), std::nullopt);
    const Provider<int> applying([](Ref& ref) {
        applyAppUpdate(ref);
        return 0;
    });
    container.read(applying);
    EXPECT_EQ(fake.checks, 1);

    prefs->setInt("tessaryn_update_dismissed_build", 44);
    ProviderContainer fresh({preferenceStoreProvider.overrideWithValue(prefs)});
    EXPECT_EQ(fresh.read(updateCardDismissalProvider), 44);
}

}  // namespace
}  // namespace vd
