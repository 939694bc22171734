/*
 * Joins a session-signed StockApiClient to the generic stock search and hands that search to the
 * browser as a source. The search gets an empty callable slot at construction, before a client can
 * be looked up; build fills the slot from the provider and only then lets the base class build its
 * state.
 */
#include "ui/stock/stock_api_client_provider.h"

#include "services/backend/backend_config.h"
#include "state/services/account_providers.h"

namespace vd {

const Provider<std::shared_ptr<StockApiClient>> stockApiClientProvider([](Ref& ref) {
    if (BackendConfig::apiBaseUrl.empty()) return std::shared_ptr<StockApiClient>();
    ProviderContainer* container = &ref.container();
    auto client =
        std::make_shared<StockApiClient>([container] { return container->read(sessionTokenProvider); });
    // The search's callback holds this client too, so dropping the provider's own reference need
    // not destroy it; disposal therefore closes it explicitly.
    ref.onDispose([client] { client->close(); });
    return client;
});

// The private shared_ptr base is listed first in the class, so it exists before StockSearch is
// constructed with a callback that copies it. Both copies point at one function, which build
// replaces later.
BrowserStockSearch::BrowserStockSearch()
    : std::shared_ptr<StockSearch::Search>(std::make_shared<StockSearch::Search>()),
      StockSearch(
          [slot = std::shared_ptr<StockSearch::Search>(*this)](StockProvider provider, std::string query, int page) {
              return (*slot)(provider, std::move(query), page);
          },
          StockProvider::pexels) {}

BrowserStockSearch::State BrowserStockSearch::build(Ref& ref) {
    std::shared_ptr<StockApiClient> client = ref.read(stockApiClientProvider);
    std::shared_ptr<StockSearch::Search>& slot = *this;
    *slot = [client](StockProvider provider, std::string query, int page) -> Task<StockSearchPage<StockPhoto>> {
        if (!client) co_return StockSearchPage<StockPhoto>{{}, page, false};
        Task<StockSearchResult> searching = client->search(provider, std::move(query), page);
        StockSearchResult result = co_await searching;
        co_return StockSearchPage<StockPhoto>{std::move(result.photos), result.page, result.hasMore};
    };
    return StockSearch::build(ref);
}

const NotifierProvider<BrowserStockSearch> stockSearchProvider;

StockBrowserSource browserStockSearchSource(ProviderContainer& container) {
    return stockBrowserSource(
        container, stockSearchProvider, [](const StockBrowserView& state) { return state; },
        [](StockProvider provider) { return provider; });
}

}  // namespace vd
