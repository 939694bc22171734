// The application's stock client, signed in as the current session; none while no backend is
// configured, and then stock searches find nothing.
#pragma once

#include "framework/providers/providers.h"
#include "services/stock/stock_api_client.h"
#include "state/library/stock_search_notifier.h"
#include "ui/stock/stock_browser_source.h"

#include <memory>

namespace vd {

extern const Provider<std::shared_ptr<StockApiClient>> stockApiClientProvider;

using StockSearch = StockSearchNotifier<StockProvider, StockPhoto>;

// The browser's search over the client it finds when first read (empty pages without one).
class BrowserStockSearch : private std::shared_ptr<StockSearch::Search>, public StockSearch {
  public:
    BrowserStockSearch();
    State build(Ref& ref) override;
};

extern const NotifierProvider<BrowserStockSearch> stockSearchProvider;

// The browser's view of that search.
StockBrowserSource browserStockSearchSource(ProviderContainer& container);

}  // namespace vd
