#include "ui/showcase/backdrop/showcase_stock_search.h"

#include "core/l10n/localized.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/showcase/backdrop/showcase_library_grid.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vd {
namespace {

constexpr int kPhotoWidth = 92;
constexpr int kPhotoHeight = 64;
constexpr int kPhotoGap = 8;

// A fixed-width column of photo tiles that wraps at the browser's width.
class PhotoFlow : public QWidget {
  public:
    using QWidget::QWidget;
    void setTiles(std::vector<QWidget*> tiles) {
        _tiles = std::move(tiles);
        relayout();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const int perRow = std::max(1, (width + kPhotoGap) / (kPhotoWidth + kPhotoGap));
        const int rows = (static_cast<int>(_tiles.size()) + perRow - 1) / perRow;
        return std::max(0, rows * (kPhotoHeight + kPhotoGap) - kPhotoGap);
    }
    QSize sizeHint() const override { return {300, heightForWidth(std::max(width(), 300))}; }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        relayout();
    }

  private:
    void relayout() {
        const int perRow = std::max(1, (width() + kPhotoGap) / (kPhotoWidth + kPhotoGap));
        for (size_t i = 0; i < _tiles.size(); ++i) {
            const int row = static_cast<int>(i) / perRow;
            const int column = static_cast<int>(i) % perRow;
            _tiles[i]->move(column * (kPhotoWidth + kPhotoGap), row * (kPhotoHeight + kPhotoGap));
            _tiles[i]->show();
        }
        setMinimumHeight(heightForWidth(width()));
    }
    std::vector<QWidget*> _tiles;
};

}  // namespace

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

const ShowcaseStockSearchProvider showcaseBackdropSearchProvider;
const ShowcaseStockSearchProvider showcaseWallpaperSearchProvider;

ShowcaseStockBrowser::ShowcaseStockBrowser(ProviderContainer& container, const ShowcaseStockSearchProvider& search,
                                           std::function<void(const ShowcaseStockPhoto&)> onPhoto, QWidget* parent)
    : QWidget(parent), _container(container), _onPhoto(std::move(onPhoto)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* status = new QLabel(this);
    status->setWordWrap(true);
    _status = status;
    column->addWidget(status);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _grid = new PhotoFlow(scroll);
    scroll->setWidget(_grid);
    column->addWidget(scroll, 1);
    watchProvider(*this, container, search, [this](const ShowcaseStockSearchState& state) { show(state); });
}

void ShowcaseStockBrowser::show(const ShowcaseStockSearchState& state) {
    auto* status = static_cast<QLabel*>(_status);
    if (state.isLoading)
        status->setText(localized(QStringLiteral("Searching...")));
    else if (state.error)
        status->setText(QString::fromStdString(*state.error));
    else if (!state.query.empty() && state.photos.empty())
        status->setText(localized(QStringLiteral("No photos found.")));
    else
        status->clear();
    status->setVisible(!status->text().isEmpty());
    if (state.photos == _photos) return;
    _photos = state.photos;
    for (QWidget* child : _grid->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete child;
    std::vector<QWidget*> tiles;
    for (const ShowcaseStockPhoto& photo : _photos) {
        // A photo of the search is not downloaded by its tile: the panel does that and commits.
        auto* tile =
            new ShowcaseCuratedBackdropTile(_container, photo, false, nullptr, kPhotoWidth, kPhotoHeight, _grid);
        tile->setObjectName(QStringLiteral("showcase-stock-photo-") + QString::fromStdString(photo.id));
        tile->setClickHandler([this, photo] {
            if (_onPhoto) _onPhoto(photo);
        });
        tiles.push_back(tile);
    }
    static_cast<PhotoFlow*>(_grid)->setTiles(std::move(tiles));
}

}  // namespace vd
