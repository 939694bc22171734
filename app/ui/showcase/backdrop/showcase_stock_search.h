// The stock searches of the backdrop and wallpaper panels: each panel has its own holder, kept
// for the life of the application, so a panel opened again finds its last query and results and
// the two panels never share a query.
#pragma once

#include "framework/providers/providers.h"
#include "ui/showcase/backdrop/showcase_stock_photo.h"
#include "ui/stock/stock_browser_source.h"

#include <functional>
#include <memory>
#include <vector>

namespace vd {

class ProviderContainer;

// A search holder that searches through the stock seams it finds when first read.
class ShowcasePanelStockSearch : private std::shared_ptr<ShowcaseStockSearch::Search>, public ShowcaseStockSearch {
  public:
    ShowcasePanelStockSearch();
    State build(Ref& ref) override;
};

using ShowcaseStockSearchProvider = NotifierProvider<ShowcasePanelStockSearch>;

extern const ShowcaseStockSearchProvider showcaseBackdropSearchProvider;
extern const ShowcaseStockSearchProvider showcaseWallpaperSearchProvider;

// The stock browser's view of a panel's search: its photos as the stock client's, and back.
StockBrowserSource showcaseStockBrowserSource(ProviderContainer& container, const ShowcaseStockSearchProvider& search);

}  // namespace vd
