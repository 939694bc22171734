/*
 * Connects the panels' stock search to the shared stock browser by converting photos and search
 * state to the browser's types. The notifier calls its search function through a shared slot,
 * since the real function is known only when build has a Ref to read the seams.
 */
#include "ui/showcase/backdrop/showcase_stock_search.h"

#include "framework/providers/provider_container.h"

namespace vd {
namespace {

// Reverses showcaseStockPhotoOf: a missing author becomes an empty string, which turns back into a
// missing one when a picked photo returns from the browser.
StockPhoto stockPhotoOf(const ShowcaseStockPhoto& photo) {
    StockPhoto stock;
    stock.id = photo.id;
    stock.provider = static_cast<StockProvider>(photo.provider);
    stock.thumbUrl = photo.thumbnailUrl;
    stock.insertUrl = photo.fullUrl;
    stock.authorName = photo.authorName.value_or(std::string());
    stock.authorUrl = photo.authorUrl;
    stock.providerUrl = photo.providerUrl;
    return stock;
}

StockBrowserView browserViewOf(const ShowcaseStockSearchState& state) {
    StockBrowserView view;
    view.provider = static_cast<StockProvider>(state.provider);
    view.query = state.query;
    for (const ShowcaseStockPhoto& photo : state.photos) view.photos.push_back(stockPhotoOf(photo));
    view.page = state.page;
    view.hasMore = state.hasMore;
    view.isLoading = state.isLoading;
    view.isLoadingMore = state.isLoadingMore;
    view.error = state.error;
    return view;
}

}  // namespace

// The pointer base has to be built before the notifier base, whose lambda copies it; both then
// share one slot, empty until build fills it.
ShowcasePanelStockSearch::ShowcasePanelStockSearch()
    : std::shared_ptr<Search>(std::make_shared<Search>()),
      ShowcaseStockSearch(
          [slot = std::shared_ptr<Search>(*this)](ShowcaseStockProvider provider, std::string query, int page) {
              return (*slot)(provider, std::move(query), page);
          },
          ShowcaseStockProvider::pexels) {}

ShowcasePanelStockSearch::State ShowcasePanelStockSearch::build(Ref& ref) {
    std::shared_ptr<Search>& slot = *this;
    *slot = ref.read(showcaseStockSeamsProvider).search;
    return ShowcaseStockSearch::build(ref);
}

// Two providers keep the backdrop and wallpaper searches apart, each with its own state.
const ShowcaseStockSearchProvider showcaseBackdropSearchProvider;
const ShowcaseStockSearchProvider showcaseWallpaperSearchProvider;

StockBrowserSource showcaseStockBrowserSource(ProviderContainer& container, const ShowcaseStockSearchProvider& search) {
    return stockBrowserSource(container, search, &browserViewOf,
                              [](StockProvider provider) { return static_cast<ShowcaseStockProvider>(provider); });
}

}  // namespace vd
