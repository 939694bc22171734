/*
 * Follows a catalog load from the shipped catalog to a newer one served through a fake door, and
 * checks that a separate asset store is published for each. Listening to the store provider starts
 * the work, and the test then turns the Qt event loop until two stores have arrived. The final
 * catalog has to hold entries of both sources.
 */
#include "state/showcase/scene/showcase_catalog_notifier.h"

#include "state/showcase/scene/showcase_scene_providers.h"
#include "support/shipped_showcase_catalog.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

using namespace std::chrono_literals;

class NewerDoor : public ShowcaseCatalogDoor {
  public:
    int asked = 0;
    Task<std::optional<ShowcaseServedAnswer>> fetch(int64_t) override {
        ++asked;
        // The pause lets the answer arrive in a later turn of the event loop, so the shipped
        // catalog can be published before it.
        co_await QCoro::sleepFor(2ms);
        co_return ShowcaseServedAnswer{Json::parse(R"({"phone_new":{"kind":"device","format":"glb"}})"), 1};
    }
};

struct NoRows : ShowcaseRemoteRows {
    Task<ShowcaseRemoteRowMap> fetch(std::vector<std::string>) override { co_return ShowcaseRemoteRowMap{}; }
};

TEST(ShowcaseCatalogNotifier, ShippedCatalogFirstThenTheServedOneWithANewStoreForEach) {
    QTemporaryDir dir;
    auto door = std::make_shared<NewerDoor>();
    // The served catalog is written below dir, which is declared first so that the folder outlives
    // the object using it.
    auto served = std::make_shared<ShowcaseServedCatalog>(
        door, [] { return test::shippedShowcaseCatalog(); },
        [&dir] { return std::filesystem::path(dir.path().toStdString()) / "served_catalog.json"; });
    ProviderContainer providers{{showcaseServedCatalogProvider.overrideWithValue(served),
                                 showcaseRemoteRowsProvider.overrideWithValue(std::make_shared<NoRows>())}};
    EXPECT_FALSE(providers.read(showcaseLatestCatalogProvider)) << "nothing before the first load";
    EXPECT_EQ(providers.read(showcaseCurrentAssetStoreProvider), nullptr);

    std::vector<const ShowcaseAssetStore*> stores;
    auto subscription =
        providers.listen(showcaseCurrentAssetStoreProvider, [&](const std::shared_ptr<ShowcaseAssetStore>& store) {
            if (store) stores.push_back(store.get());
        });
    // The load resumes on this thread's event loop, so sleeping would stall it. The five second
    // limit turns a missing store into a failed assertion instead of a hang.
    QElapsedTimer clock;
    clock.start();
    while (stores.size() < 2 && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(stores.size(), 2u) << "one store for the shipped catalog, one for the served one";
    EXPECT_NE(stores[0], stores[1]);
    const std::optional<ShowcaseAssetCatalog>& latest = providers.read(showcaseLatestCatalogProvider);
    ASSERT_TRUE(latest);
    EXPECT_NE((*latest)["phone_new"], nullptr);
    // The door's answer holds phone_new alone, so finding phone_island as well shows that the
    // served entries are laid over the shipped ones and do not replace them.
    EXPECT_NE((*latest)["phone_island"], nullptr);
    EXPECT_EQ(door->asked, 1);
}

}  // namespace
}  // namespace vd
