/*
 * Creates the backend sources and loads the catalog in the background. build returns none at once
 * and queues loadThenRefresh on the event loop, which sets the state after the first load and
 * again when a refresh finds something newer. The token taken at each build is tested after every
 * wait, so a load whose token has lapsed sets no state.
 */
#include "state/showcase/scene/showcase_catalog_notifier.h"

#include "framework/logging/log.h"
#include "services/showcase/asset_store/parse_showcase_remote_rows.h"
#include "services/showcase/catalog/parse_showcase_catalog_door.h"
#include "state/services/account_providers.h"

#include <QTimer>

namespace vd {

const Provider<std::shared_ptr<ShowcaseServedCatalog>> showcaseServedCatalogProvider([](Ref& ref) {
    std::shared_ptr<ParseClient> client = ref.watch(parseClientProvider);
    // The door refers to the client: it keeps it alive as long as it lives.
    auto door = std::shared_ptr<ParseShowcaseCatalogDoor>(new ParseShowcaseCatalogDoor(*client),
                                                          [client](ParseShowcaseCatalogDoor* d) { delete d; });
    return std::make_shared<ShowcaseServedCatalog>(std::move(door));
});

const NotifierProvider<ShowcaseCatalogNotifier> showcaseCatalogProvider;

const Provider<std::shared_ptr<ShowcaseRemoteRows>> showcaseRemoteRowsProvider(
    [](Ref& ref) -> std::shared_ptr<ShowcaseRemoteRows> {
        std::shared_ptr<ParseClient> client = ref.watch(parseClientProvider);
        // The rows are given the client by reference, so the deleter's captured pointer keeps it
        // alive until they are deleted.
        return std::shared_ptr<ParseShowcaseRemoteRows>(new ParseShowcaseRemoteRows(*client),
                                                        [client](ParseShowcaseRemoteRows* rows) { delete rows; });
    });

std::optional<ShowcaseAssetCatalog> ShowcaseCatalogNotifier::build(Ref& ref) {
    // Started once build has returned: a state set while building would be lost.
    std::shared_ptr<ShowcaseServedCatalog> served = ref.watch(showcaseServedCatalogProvider);
    const AliveToken alive = _alive.renew();
    QTimer::singleShot(0, [this, served, alive] {
        if (alive) static_cast<void>(loadThenRefresh(served, alive));
    });
    return std::nullopt;
}

Task<void> ShowcaseCatalogNotifier::loadThenRefresh(std::shared_ptr<ShowcaseServedCatalog> served, AliveToken alive) {
    // The caller discards the task, so a standard exception has to end here. When the refresh or
    // the second load fails, the catalog set by the first load stays in use.
    try {
        ShowcaseAssetCatalog catalog = co_await served->load();
        if (!alive) co_return;
        setState(std::move(catalog));
        const bool newer = co_await served->refreshOnce();
        if (!newer || !alive) co_return;
        ShowcaseAssetCatalog refreshed = co_await served->load();
        if (alive) setState(std::move(refreshed));
    } catch (const std::exception& error) {
        logFailure("[showcase]", "catalog load failed", error);
    }
}

}  // namespace vd
