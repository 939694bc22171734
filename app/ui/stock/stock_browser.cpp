/*
 * Shows a stock photo search as a search row above a stack of pages: spinner, error, start hint,
 * no results, and a scrolling tile grid. User actions only call the search source; what appears
 * comes back through showState, which picks the page and updates the tiles. Further pages of
 * photos are requested in two ways, by scrolling near the end and by autoFillLater while the tiles
 * do not yet fill the view. Colours that follow the palette are applied in restyle, so the widgets
 * must exist before either watch is set up.
 */
#include "ui/stock/stock_browser.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/assets/asset_paths.h"
#include "framework/providers/provider_container.h"
#include "framework/widgets_binding/widget_binding.h"
#include "services/analytics/analytics_service.h"
#include "services/backend/backend_config.h"
#include "state/services/analytics_providers.h"
#include "ui/stock/stock_photo_tile.h"
#include "ui/widgets/busy_spinner.h"
#include "ui/widgets/thin_scroll_bar.h"
#include "ui/menus/menu_bar_look.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace vd {
namespace {

constexpr int kRowHeight = 32;
constexpr int kLogoSide = 18;

// The library's logo, or its first letter in bold accent when the picture is missing.
QIcon providerLogo(StockProvider provider, QColor accent) {
    const QString file =
        assetPath(QStringLiteral("images/stock/") + QString::fromUtf8(stockProviderName(provider).data()) + ".png");
    QImage picture(file);
    // Drawn at twice the logical side and marked with a pixel ratio of 2 below: 36 pixels show as
    // 18, sharp on dense screens.
    QPixmap logo(kLogoSide * 2, kLogoSide * 2);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath round;
    round.addRoundedRect(QRectF(logo.rect()), 8, 8);
    if (!picture.isNull()) {
        painter.setClipPath(round);
        painter.drawImage(QRectF(logo.rect()), picture);
    } else {
        QFont bold = painter.font();
        bold.setBold(true);
        bold.setPixelSize(kLogoSide * 2 - 8);
        painter.setFont(bold);
        painter.setPen(accent);
        painter.drawText(logo.rect(), Qt::AlignCenter, stockProviderLabel(provider).left(1));
    }
    painter.end();
    logo.setDevicePixelRatio(2);
    return QIcon(logo);
}

// A magnifier drawn at the given side.
QPixmap magnifier(int side, QColor colour) {
    QPixmap icon(side * 2, side * 2);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // The numbers are in doubled pixels. For side 14 the canvas is 28, the circle is centred at
    // 11.9 with radius 7.7, and the handle runs from about 17.4 to 25.2. The factor 0.72 is close
    // to cos 45°, so the handle starts on the circle's rim.
    painter.setPen(QPen(colour, side / 5.0, Qt::SolidLine, Qt::RoundCap));
    const double r = side * 0.55;
    painter.drawEllipse(QPointF(side * 0.85, side * 0.85), r, r);
    painter.drawLine(QPointF(side * 0.85 + r * 0.72, side * 0.85 + r * 0.72), QPointF(side * 1.8, side * 1.8));
    painter.end();
    icon.setDevicePixelRatio(2);
    return icon;
}

// Plain text matters here because the lines can hold an error message or the user's query, which a
// QLabel could otherwise interpret as rich text.
QLabel* plainLabel(QWidget* parent, int pointSize, bool bold) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// The tiles' parent: they are laid out again whenever its width changes.
class TileGrid : public QWidget {
  public:
    TileGrid(QWidget* parent, std::function<void()> relayout) : QWidget(parent), _relayout(std::move(relayout)) {}

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The relayout sets the grid's own height, which brings another resize event; reacting to
        // width alone keeps that from looping.
        if (event->oldSize().width() != width()) _relayout();
    }

  private:
    std::function<void()> _relayout;
};

}  // namespace

StockBrowser::StockBrowser(ProviderContainer& container, StockBrowserSource search,
                           std::function<void(const StockPhoto&)> onPick, StockBrowserLayout, QWidget* parent)
    : QWidget(parent), _container(container), _search(std::move(search)), _onPick(std::move(onPick)) {
    _accent = QColor::fromRgba(container.read(tessarynPaletteProvider).accent);
    // A fully transparent accent would make the spinner and the letter logos invisible, so a fixed
    // blue stands in.
    if (_accent.alpha() == 0) _accent = QColor(0x4C, 0x8D, 0xFF);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(buildSearchRow());

    // The order in which pages are added is their index in showState: 0 loading, 1 error, 2 start,
    // 3 no results, 4 photos. A page inserted between them shifts the numbers there.
    _pages = new QStackedWidget(this);
    auto* loading = new QWidget(_pages);
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch();
    loadingLayout->addWidget(new BusySpinner(22, _accent, loading), 0, Qt::AlignCenter);
    loadingLayout->addStretch();
    _pages->addWidget(loading);
    _pages->addWidget(buildNotice(_errorTitle, _errorLine, true));
    _pages->addWidget(buildNotice(_startTitle, _startLine, false));
    _pages->addWidget(buildNotice(_emptyTitle, _emptyLine, false));
    // The labels exist only now: buildNotice assigns them through its reference parameters. The
    // error line stays blank until showState has a message for it.
    _errorTitle->setText(localized(QStringLiteral("Something went wrong")));
    _startTitle->setText(localized(QStringLiteral("Search free stock photos")));
    _startLine->setText(localized(QStringLiteral("Find a photo and click it to drop it onto your canvas.")));
    _emptyTitle->setText(localized(QStringLiteral("No results")));

    _scroll = new QScrollArea(_pages);
    _scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, and that is how the grid learns of a new width and
    // lays out its columns again.
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(_scroll);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(kGap);
    _grid = new TileGrid(content, [this] {
        layoutTiles();
        autoFillLater();
    });
    contentColumn->addWidget(_grid);
    _footer = new BusySpinner(16, _accent, content);
    contentColumn->addWidget(_footer, 0, Qt::AlignHCenter);
    contentColumn->addStretch();
    _scroll->setWidget(content);
    _pages->addWidget(_scroll);
    column->addWidget(_pages, 1);

    connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { loadMoreIfNearEnd(); });
    connect(_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { autoFillLater(); });
    // Brings back the query the search already holds. Setting the text also fires textChanged,
    // which shows the clear button, so the search row must be complete by this point.
    _field->setText(QString::fromStdString(_search.read().query));
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) { restyle(palette); });
    _search.watch(*this, [this](const StockBrowserView& state) { showState(state); });
}

QWidget* StockBrowser::buildSearchRow() {
    auto* row = new QFrame(this);
    row->setObjectName(QStringLiteral("stockSearchRow"));
    _searchRow = row;
    row->setFixedHeight(kRowHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(6);

    _providerButton = new QToolButton(row);
    _providerButton->setToolTip(localized(QStringLiteral("Photo source")));
    _providerButton->setIconSize(QSize(kLogoSide, kLogoSide));
    _providerButton->setAutoRaise(true);
    _providerButton->setPopupMode(QToolButton::InstantPopup);
    _providerButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto* menu = new QMenu(_providerButton);
    shapeMenuWindow(*menu);
    for (const StockProvider provider : kStockProviders) {
        QAction* action = menu->addAction(providerLogo(provider, _accent), stockProviderLabel(provider));
        action->setCheckable(true);
        // showState compares this number with the current provider to decide which entry is
        // ticked.
        action->setData(static_cast<int>(provider));
        connect(action, &QAction::triggered, this,
                [this, provider] { _search.setProvider(provider); });
    }
    _providerButton->setMenu(menu);
    layout->addWidget(_providerButton);

    _divider = new QFrame(row);
    _divider->setFixedSize(1, 16);
    layout->addWidget(_divider);
    _glass = new QLabel(row);
    layout->addWidget(_glass);

    _field = new QLineEdit(row);
    _field->setFrame(false);
    _field->setPlaceholderText(localized(QStringLiteral("Search photos")));
    connect(_field, &QLineEdit::returnPressed, this, [this] { submitField(); });
    // _clear is created further down, but it is read only when the text changes, and the first
    // change comes from the constructor after this row is built.
    connect(_field, &QLineEdit::textChanged, this, [this](const QString& text) { _clear->setVisible(!text.isEmpty()); });
    layout->addWidget(_field, 1);

    _clear = new QToolButton(row);
    _clear->setText(QStringLiteral("\u2715"));
    _clear->setAutoRaise(true);
    _clear->setVisible(false);
    connect(_clear, &QToolButton::clicked, this, [this] {
        // Emptying the field only hides this button through textChanged; the search has to be
        // cleared separately.
        _field->clear();
        _search.clear();
    });
    layout->addWidget(_clear);
    return row;
}

// Builds one centred message page and returns its title and line through the references. The error
// page gets a warning sign and a retry button; the others get an empty icon label, remembered so
// that restyle can draw a magnifier in the palette's colour.
QWidget* StockBrowser::buildNotice(QLabel*& title, QLabel*& line, bool withTryAgain) {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    auto* icon = new QLabel(page);
    icon->setAlignment(Qt::AlignCenter);
    if (withTryAgain) {
        icon->setTextFormat(Qt::PlainText);
        icon->setText(QStringLiteral("\u26A0"));
        QFont big = icon->font();
        big.setPointSize(20);
        icon->setFont(big);
    } else {
        _noticeGlasses.push_back(icon);
    }
    layout->addWidget(icon);
    title = plainLabel(page, 12, true);
    line = plainLabel(page, 10, false);
    layout->addWidget(title);
    layout->addWidget(line);
    if (withTryAgain) {
        auto* button = new QPushButton(localized(QStringLiteral("Try Again")), page);
        // Retrying submits what the field holds now, which may differ from the query that failed;
        // a blank field does nothing.
        connect(button, &QPushButton::clicked, this, [this] { submitField(); });
        layout->addWidget(button, 0, Qt::AlignHCenter);
        _tryAgain = button;
    }
    layout->addStretch();
    return page;
}

// Reads the text from the label of the page on show, so it matches what the user sees; loading and
// photos have no notice and give an empty string.
QString StockBrowser::noticeTitle() const {
    switch (_shown) {
        case StockBrowserState::error: return _errorTitle->text();
        case StockBrowserState::start: return _startTitle->text();
        case StockBrowserState::noResults: return _emptyTitle->text();
        default: return {};
    }
}

QString StockBrowser::noticeLine() const {
    switch (_shown) {
        case StockBrowserState::error: return _errorLine->text();
        case StockBrowserState::start: return _startLine->text();
        case StockBrowserState::noResults: return _emptyLine->text();
        default: return {};
    }
}

// Shared by the Return key and the retry button. The text is trimmed first, so "  cat " searches
// for "cat", and a blank field returns before either analytics or the search is touched.
void StockBrowser::submitField() {
    const QString text = _field->text().trimmed();
    if (text.isEmpty()) return;
    if (const auto& analytics = _container.read(analyticsServiceProvider))
        static_cast<void>(analytics->trackFeatureUsed("stock_photos"));
    _search.submit(text.toStdString());
}

// Chooses the page by the first condition that holds, so the order of the tests matters: loading
// hides an old error, an error hides photos already found, and an empty query shows the start hint
// rather than "No results". Only the last branch touches tiles, so those already built survive a
// visit to another page.
void StockBrowser::showState(const StockBrowserView& state) {
    _providerButton->setIcon(providerLogo(state.provider, _accent));
    for (QAction* action : _providerButton->menu()->actions())
        action->setChecked(action->data().toInt() == static_cast<int>(state.provider));
    if (state.isLoading) {
        _shown = StockBrowserState::loading;
        _pages->setCurrentIndex(0);
    } else if (state.error) {
        _shown = StockBrowserState::error;
        _errorLine->setText(QString::fromStdString(*state.error));
        _pages->setCurrentIndex(1);
    } else if (state.query.empty()) {
        _shown = StockBrowserState::start;
        _pages->setCurrentIndex(2);
    } else if (state.photos.empty()) {
        _shown = StockBrowserState::noResults;
        // Without a photo service every search answers nothing: another search would not help.
        const bool served = !BackendConfig::apiBaseUrl.empty();
        _emptyTitle->setText(served ? localized(QStringLiteral("No results"))
                                    : localized(QStringLiteral("No photo service")));
        _emptyLine->setText(served ? localized(QStringLiteral("No photos found for \"%@\". Try another search."),
                                               {QString::fromStdString(state.query)})
                                   : localized(QStringLiteral("No photo service is configured, so stock photo "
                                                              "search finds nothing.")));
        _pages->setCurrentIndex(3);
    } else {
        _shown = StockBrowserState::photos;
        _pages->setCurrentIndex(4);
        // Skips the tile work when only a flag such as isLoadingMore has changed.
        if (state.photos != _photos) showPhotos(state.photos);
        _footer->setVisible(state.isLoadingMore);
    }
    autoFillLater();
}

// Appends when the old list is a prefix of the new one, otherwise starts again. With 20 photos
// shown and 40 arriving, the first 20 are compared and, if equal, tiles 20 to 39 are created. The
// size test must come first, since std::equal would read past the end of a shorter new list.
void StockBrowser::showPhotos(const std::vector<StockPhoto>& photos) {
    // Tiles of photos already shown stay, so their thumbnails are not fetched again.
    const bool appended = photos.size() >= _photos.size() && std::equal(_photos.begin(), _photos.end(), photos.begin());
    if (!appended) {
        // Deletion waits for the event loop, so a tile with an event handler still running is not
        // destroyed under it.
        for (StockPhotoTile* tile : _tiles) tile->deleteLater();
        _tiles.clear();
    }
    for (size_t i = _tiles.size(); i < photos.size(); ++i) {
        auto* tile = new StockPhotoTile(photos[i], _accent, _onPick, _grid);
        // A child created under a parent that is already visible stays hidden until it is shown.
        tile->show();
        _tiles.push_back(tile);
    }
    _photos = photos;
    layoutTiles();
}

// Places square tiles in rows. The column count is the width divided by tile plus gap, rounded up.
// If the gap were 8 and the tile width 160, a width of 400 would give 567 / 168 = 3 columns, and a
// side of (400 - 16) / 3 = 128. The lower bounds of 1 keep a grid without width from dividing by
// zero or producing empty tiles.
void StockBrowser::layoutTiles() {
    const int width = std::max(1, _grid->width());
    const int columns = std::max(1, (width + kGap + kMaxTileWidth - 1) / (kMaxTileWidth + kGap));
    const int side = std::max(1, (width - (columns - 1) * kGap) / columns);
    for (size_t i = 0; i < _tiles.size(); ++i) {
        const int row = static_cast<int>(i) / columns;
        const int column = static_cast<int>(i) % columns;
        _tiles[i]->setGeometry(column * (side + kGap), row * (side + kGap), side, side);
    }
    // Rounds up so that a part-filled row counts: 7 tiles in 3 columns make 3 rows. The last row
    // has no gap below it, and with no tiles the result would be negative, hence the clamp to 0.
    const int rows = (static_cast<int>(_tiles.size()) + columns - 1) / columns;
    _grid->setFixedHeight(std::max(0, rows * (side + kGap) - kGap));
}

void StockBrowser::loadMoreIfNearEnd() {
    const QScrollBar* bar = _scroll->verticalScrollBar();
    // A maximum of 0 means that the content fits and there is nothing to scroll; autoFillLater
    // covers that case.
    if (_shown == StockBrowserState::photos && bar->maximum() > 0 && bar->value() >= bar->maximum() - kLoadAhead)
        _search.loadMore();
}

// After the frame: while a page leaves the view unfilled, the next one is asked for.
void StockBrowser::autoFillLater() {
    // The zero timer runs once control is back in the event loop, and passing this as context
    // drops the call if the browser is gone by then. The state is read again inside because it may
    // have changed since the call was queued.
    QTimer::singleShot(0, this, [this] {
        const StockBrowserView state = _search.read();
        if (_shown != StockBrowserState::photos || state.isLoading || state.isLoadingMore || !state.hasMore) return;
        // The grid's own height, not the scroll range, which follows only once the layout has run.
        if (_grid->minimumHeight() + kGap <= _scroll->viewport()->height())
            _search.loadMore();
    });
}

void StockBrowser::restyle(const TessarynPalette& palette) {
    const auto css = [](uint32_t argb) { return QColor::fromRgba(argb).name(QColor::HexArgb); };
    const BoxDecoration input = TessarynDesignTokens::inputDecorationOf(palette);
    // The selector names the row itself; without it the background and border would also apply to
    // the widgets inside.
    _searchRow->setStyleSheet(QStringLiteral("#stockSearchRow { background: %1; border: 1px solid %2; border-radius: %3px; }")
                                  .arg(css(input.color.value_or(0)), css(input.borderColor.value_or(0)))
                                  .arg(input.borderRadius));
    _field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; font-size: 13px; }"));
    // The text and placeholder colours go through the palette, as the field's style sheet sets no
    // colour of its own.
    QPalette fieldColours = _field->palette();
    fieldColours.setColor(QPalette::Text, QColor::fromRgba(palette.textPrimary));
    fieldColours.setColor(QPalette::PlaceholderText, QColor::fromRgba(palette.textMuted));
    _field->setPalette(fieldColours);
    _clear->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; background: transparent; }")
                              .arg(css(palette.textMuted)));
    _divider->setStyleSheet(QStringLiteral("background: %1;").arg(css(palette.border)));
    _glass->setPixmap(magnifier(14, QColor::fromRgba(palette.textMuted)));
    // The magnifiers are pixmaps, so a new colour means drawing them again.
    for (QLabel* glass : _noticeGlasses) glass->setPixmap(magnifier(24, QColor::fromRgba(palette.textMuted)));
    _providerButton->menu()->setStyleSheet(menuBarStyleSheet(palette));
    for (QLabel* title : {_errorTitle, _startTitle, _emptyTitle})
        title->setStyleSheet(QStringLiteral("color: %1;").arg(css(palette.textPrimary)));
    for (QLabel* line : {_errorLine, _startLine, _emptyLine})
        line->setStyleSheet(QStringLiteral("color: %1;").arg(css(palette.textMuted)));
    styleThinScrollBar(*_scroll->verticalScrollBar(), palette);
}

// The grid reports only changes of width; a browser that merely grows taller may also have room
// for another page.
void StockBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTiles();
    autoFillLater();
}

}  // namespace vd
