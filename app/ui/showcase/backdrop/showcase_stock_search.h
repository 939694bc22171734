// The stock searches of the backdrop and wallpaper panels: each panel has its own holder, kept
// for the life of the application, so a panel opened again finds its last query and results and
// the two panels never share a query.
#pragma once

#include "framework/providers/providers.h"
#include "ui/showcase/backdrop/showcase_stock_photo.h"

#include <QWidget>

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

// The photos of a search as a wrapping grid of thumbnails; a click hands the photo on.
class ShowcaseStockBrowser : public QWidget {
    Q_OBJECT
  public:
    ShowcaseStockBrowser(ProviderContainer& container, const ShowcaseStockSearchProvider& search,
                         std::function<void(const ShowcaseStockPhoto&)> onPhoto, QWidget* parent = nullptr);
    const std::vector<ShowcaseStockPhoto>& photos() const { return _photos; }

  private:
    void show(const ShowcaseStockSearchState& state);

    ProviderContainer& _container;
    std::function<void(const ShowcaseStockPhoto&)> _onPhoto;
    std::vector<ShowcaseStockPhoto> _photos;
    QWidget* _grid = nullptr;
    QWidget* _status = nullptr;
};

}  // namespace vd
