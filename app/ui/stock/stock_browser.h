// The stock photo browser: a library picker and a search field over the results, which load page
// by page as the user scrolls (and while a page leaves the view unfilled). The query, library and
// photos live in the host's search holder, so the browser reopens on the last search. Picking a
// photo only calls the host's function.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "ui/stock/stock_browser_source.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace vd {

class ProviderContainer;
class StockPhotoTile;

enum class StockBrowserLayout { grid };

// What the results area shows, the first that applies.
enum class StockBrowserState { loading, error, start, noResults, photos };

class StockBrowser : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxTileWidth = 150;
    static constexpr int kGap = 8;
    static constexpr int kLoadAhead = 400;

    // container: the theme and analytics; search: the host's search holder.
    StockBrowser(ProviderContainer& container, StockBrowserSource search, std::function<void(const StockPhoto&)> onPick,
                 StockBrowserLayout layout = StockBrowserLayout::grid, QWidget* parent = nullptr);

    StockBrowserState shownState() const { return _shown; }
    QLineEdit* field() const { return _field; }
    QToolButton* providerButton() const { return _providerButton; }
    QScrollArea* scrollArea() const { return _scroll; }
    const std::vector<StockPhotoTile*>& tiles() const { return _tiles; }
    QWidget* tryAgainButton() const { return _tryAgain; }
    QString noticeTitle() const;
    QString noticeLine() const;

    // Trims the field's text and searches it; an empty text does nothing.
    void submitField();

  private:
    QWidget* buildSearchRow();
    QWidget* buildNotice(QLabel*& title, QLabel*& line, bool withTryAgain);
    // The search row, notices and scroll bar in the theme's colours.
    void restyle(const TessarynPalette& palette);
    void showState(const StockBrowserView& state);
    void showPhotos(const std::vector<StockPhoto>& photos);
    void layoutTiles();
    void loadMoreIfNearEnd();
    void autoFillLater();

    ProviderContainer& _container;
    StockBrowserSource _search;
    std::function<void(const StockPhoto&)> _onPick;
    QColor _accent;
    StockBrowserState _shown = StockBrowserState::start;
    QWidget* _searchRow = nullptr;
    QWidget* _divider = nullptr;
    QLabel* _glass = nullptr;
    std::vector<QLabel*> _noticeGlasses;
    QToolButton* _providerButton = nullptr;
    QLineEdit* _field = nullptr;
    QToolButton* _clear = nullptr;
    QStackedWidget* _pages = nullptr;
    QLabel* _errorTitle = nullptr;
    QLabel* _errorLine = nullptr;
    QLabel* _startTitle = nullptr;
    QLabel* _startLine = nullptr;
    QLabel* _emptyTitle = nullptr;
    QLabel* _emptyLine = nullptr;
    QWidget* _tryAgain = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _grid = nullptr;
    QWidget* _footer = nullptr;
    std::vector<StockPhotoTile*> _tiles;
    std::vector<StockPhoto> _photos;

  protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace vd
