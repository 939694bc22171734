#include "ui/showcase/backdrop/showcase_library_grid.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/color_picker/color_swatches.h"
#include "ui/showcase/backdrop/showcase_thumbnail_fetch.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/tessaryn_notice_controller.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>

namespace vd {
namespace {

constexpr int kCaptionHeight = 24;
constexpr int kCaptionGap = 8;
constexpr int kMaxRows = 3;

// The more tile: a quiet box with an ellipsis glyph.
class LibraryMoreTile : public QWidget {
  public:
    LibraryMoreTile(ProviderContainer& container, std::function<void()> onMore, QWidget* parent)
        : QWidget(parent), _onMore(std::move(onMore)) {
        setFixedSize(kShowcaseLibraryTile, kShowcaseLibraryTile);
        setCursor(Qt::PointingHandCursor);
        watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
            _palette = palette;
            update();
        });
        new TessarynTooltip(this, container, localized(QStringLiteral("More colours and photos")), std::nullopt,
                            TooltipPlacement::bottom);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(argbColor(_palette.border), 1));
        painter.setBrush(argbColor(TessarynDesignTokens::inputBackgroundOf(_palette)));
        painter.drawRoundedRect(box, 8, 8);
        // Three dots: "more".
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(_palette.textMuted));
        const QPointF centre = box.center();
        for (int i = -1; i <= 1; ++i) painter.drawEllipse(centre + QPointF(i * 5.0, 0), 1.6, 1.6);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onMore) _onMore();
    }

  private:
    std::function<void()> _onMore;
    TessarynPalette _palette;
};

QWidget* fillTile(ProviderContainer& container, const QString& key, const QString& label, const FillStyle& fill,
                  bool selected, std::function<void()> onTap, QWidget* parent) {
    auto* swatch = new FillSwatch(container, fill, selected, kShowcaseLibraryTile, 8, std::move(onTap), parent);
    swatch->setObjectName(key);
    swatch->setAccessibleName(label);
    swatch->setCursor(Qt::PointingHandCursor);
    new TessarynTooltip(swatch, container, label, std::nullopt, TooltipPlacement::bottom);
    return swatch;
}

}  // namespace

std::vector<StudioBackgroundPreset> showcaseStripPresets() {
    static const std::array<const char*, 10> ids = {"Sunset",  "Ocean", "Aurora",   "Peach",      "Lavender",
                                                    "Morning", "Dusk",  "Midnight", "Deep Space", "Snow"};
    std::vector<StudioBackgroundPreset> strip;
    const auto& all = StudioBackgroundPresets::all();
    for (const char* id : ids) {
        auto found =
            std::find_if(all.begin(), all.end(), [id](const StudioBackgroundPreset& p) { return p.name == id; });
        if (found != all.end()) strip.push_back(*found);
    }
    return strip;
}

int showcaseLibraryShownCount(int total, int perRow) {
    if (perRow <= 0) return total;
    if (total + 1 <= perRow) return total;
    const int rows = std::clamp((total + 1) / perRow, 1, kMaxRows);
    return std::clamp(perRow * rows - 1, 1, std::max(1, total));
}

int showcaseLibraryPerRow(double width) {
    const double perRow = std::floor((width + kShowcaseLibraryGap) / (kShowcaseLibraryTile + kShowcaseLibraryGap));
    return static_cast<int>(std::clamp(perRow, 1.0, 1024.0));
}

std::vector<size_t> showcaseLibraryTaken(const std::vector<bool>& selected, int shown) {
    const size_t count = std::min(selected.size(), static_cast<size_t>(std::max(0, shown)));
    std::vector<size_t> taken;
    taken.reserve(count);
    for (size_t i = 0; i < count; ++i) taken.push_back(i);
    const auto first = std::find(selected.begin(), selected.end(), true);
    if (first != selected.end()) {
        const size_t index = static_cast<size_t>(first - selected.begin());
        if (index >= count && count >= 1) taken.back() = index;
    }
    return taken;
}

ShowcaseLibraryGrid::ShowcaseLibraryGrid(ProviderContainer& container, ShowcaseLibraryGridInputs inputs,
                                         QWidget* parent)
    : QWidget(parent), _container(container), _inputs(std::move(inputs)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    watchProvider(*this, container, showcaseCuratedBackdropsProvider,
                  [this](const AsyncValue<std::vector<ShowcaseStockPhoto>>& photos) {
                      if (const auto* list = photos.valueOrNull())
                          _photos = *list;
                      else if (photos.hasError())
                          _photos = std::vector<ShowcaseStockPhoto>{};
                      else
                          _photos.reset();
                      rebuild();
                  });
    if (!_caption) rebuild();
}

void ShowcaseLibraryGrid::setInputs(ShowcaseLibraryGridInputs inputs) {
    _inputs = std::move(inputs);
    rebuild();
}

void ShowcaseLibraryGrid::rebuild() {
    delete _caption;
    delete _more;
    for (Item& item : _items) delete item.tile;
    _items.clear();

    _caption = new PropertyGroupLabel(_container, _inputs.title, this);
    _caption->setObjectName(_inputs.keyPrefix + QStringLiteral("-caption"));
    for (const ShowcaseLibraryLead& lead : _inputs.leads) {
        _items.push_back({lead.selected, fillTile(_container, lead.key, lead.label, FillStyle(lead.preview),
                                                  lead.selected, lead.onTap, this)});
    }
    const bool noImage = !_inputs.currentImage.has_value();
    for (const StudioBackgroundPreset& preset : showcaseStripPresets()) {
        const bool selected = noImage && _inputs.currentFill && *_inputs.currentFill == preset.fill;
        auto onFill = _inputs.onFill;
        const FillStyle fill = preset.fill;
        _items.push_back(
            {selected,
             fillTile(
                 _container, _inputs.keyPrefix + QStringLiteral("-preset-") + QString::fromStdString(preset.name),
                 QString::fromStdString(preset.name), preset.fill, selected,
                 [onFill, fill] {
                     if (onFill) onFill(fill);
                 },
                 this)});
    }
    if (_photos) {
        for (const ShowcaseStockPhoto& photo : *_photos) {
            const bool selected =
                _inputs.currentImage && QString::fromStdString(*_inputs.currentImage)
                                            .endsWith(QString::fromStdString(photo.suggestedFileName()));
            auto* tile = new ShowcaseCuratedBackdropTile(_container, photo, selected, _inputs.onImage,
                                                         kShowcaseLibraryTile, kShowcaseLibraryTile, this);
            tile->setObjectName(_inputs.keyPrefix + QStringLiteral("-photo-") + QString::fromStdString(photo.id));
            _items.push_back({selected, tile});
        }
    }
    _more = new LibraryMoreTile(_container, _inputs.onMore, this);
    _more->setObjectName(moreKey(_inputs.keyPrefix));
    _laidOutWidth = -1;
    relayout();
    updateGeometry();
}

std::vector<size_t> ShowcaseLibraryGrid::takenFor(int width) const {
    std::vector<bool> selected;
    selected.reserve(_items.size());
    for (const Item& item : _items) selected.push_back(item.selected);
    const int shown = showcaseLibraryShownCount(static_cast<int>(_items.size()), showcaseLibraryPerRow(width));
    return showcaseLibraryTaken(selected, shown);
}

int ShowcaseLibraryGrid::heightForWidth(int width) const {
    const int perRow = showcaseLibraryPerRow(width);
    const int tiles = static_cast<int>(takenFor(width).size()) + 1;
    const int rows = (tiles + perRow - 1) / perRow;
    return kCaptionHeight + kCaptionGap + rows * kShowcaseLibraryTile + (rows - 1) * kShowcaseLibraryGap;
}

QSize ShowcaseLibraryGrid::sizeHint() const {
    const int width = std::max(this->width(), 276);
    return {width, heightForWidth(width)};
}

QSize ShowcaseLibraryGrid::minimumSizeHint() const {
    return {kShowcaseLibraryTile, heightForWidth(width())};
}

void ShowcaseLibraryGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void ShowcaseLibraryGrid::relayout() {
    const int width = std::max(1, this->width());
    if (width == _laidOutWidth) return;
    _laidOutWidth = width;
    _caption->setGeometry(0, 0, width, kCaptionHeight);
    _caption->show();
    for (Item& item : _items) item.tile->hide();
    const int perRow = showcaseLibraryPerRow(width);
    int index = 0;
    auto place = [&](QWidget* tile) {
        const int row = index / perRow;
        const int column = index % perRow;
        tile->move(column * (kShowcaseLibraryTile + kShowcaseLibraryGap),
                   kCaptionHeight + kCaptionGap + row * (kShowcaseLibraryTile + kShowcaseLibraryGap));
        tile->show();
        ++index;
    };
    for (size_t taken : takenFor(width)) place(_items[taken].tile);
    place(_more);
    if (height() != heightForWidth(width)) updateGeometry();
}

std::vector<QWidget*> ShowcaseLibraryGrid::shownTiles() const {
    std::vector<QWidget*> tiles;
    for (size_t taken : takenFor(std::max(1, width()))) tiles.push_back(_items[taken].tile);
    tiles.push_back(_more);
    return tiles;
}

ShowcaseCuratedBackdropTile::ShowcaseCuratedBackdropTile(ProviderContainer& container, ShowcaseStockPhoto photo,
                                                         bool selected,
                                                         std::function<void(const std::string& path)> onPicked,
                                                         int width, int height, QWidget* parent)
    : QWidget(parent),
      _container(container),
      _photo(std::move(photo)),
      _selected(selected),
      _onPicked(std::move(onPicked)) {
    setFixedSize(width, height);
    setCursor(Qt::PointingHandCursor);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
    new TessarynTooltip(this, container, tooltipText(), std::nullopt, TooltipPlacement::bottom);
    static_cast<void>(loadThumbnail());
}

Task<void> ShowcaseCuratedBackdropTile::loadThumbnail() {
    if (_photo.thumbnailUrl.empty()) co_return;
    auto alive = _alive;
    const QString address = QString::fromStdString(_photo.thumbnailUrl);
    Task<std::optional<QImage>> fetching = showcaseFetchThumbnail(address, 120);
    std::optional<QImage> image = co_await fetching;
    if (!*alive || !image) co_return;
    _thumbnail = *image;
    update();
}

Task<void> ShowcaseCuratedBackdropTile::pick() {
    if (_busy) co_return;
    _busy = true;
    // The spinner turns while the photo downloads.
    auto* spinner = new QTimer(this);
    connect(spinner, &QTimer::timeout, this, [this] {
        _spin = std::fmod(_spin + 12.0, 360.0);  // degrees
        update();
    });
    spinner->start(33);
    QPointer<QTimer> spinning(spinner);
    update();
    auto alive = _alive;
    const auto download = _container.read(showcaseCuratedDownloadProvider);
    const ShowcaseStockPhoto photo = _photo;
    std::optional<std::string> path;
    bool failed = false;
    try {
        Task<std::string> downloading = download(photo);
        path = co_await downloading;
    } catch (...) {
        failed = true;
    }
    if (!*alive) co_return;
    _busy = false;
    if (spinning) spinning->deleteLater();
    update();
    if (failed) {
        showTessarynNotice(localized(QStringLiteral("Couldn't download that photo. Try another.")), NoticeKind::error);
        co_return;
    }
    if (_onPicked && path) _onPicked(*path);
}

void ShowcaseCuratedBackdropTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    if (_onClick)
        _onClick();
    else
        static_cast<void>(pick());
}

void ShowcaseCuratedBackdropTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    QPainterPath clip;
    clip.addRoundedRect(box, 6, 6);
    painter.save();
    painter.setClipPath(clip);
    painter.fillRect(box, argbColor(_palette.border));
    if (!_thumbnail.isNull()) {
        // Cover the box, centred.
        const QSizeF source = _thumbnail.size();
        const double scale = std::max(box.width() / source.width(), box.height() / source.height());
        const QSizeF shown(box.width() / scale, box.height() / scale);
        const QRectF from((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2, shown.width(),
                          shown.height());
        painter.drawImage(box, _thumbnail, from);
    }
    if (_busy) {
        QColor veil = argbColor(_palette.surface);
        veil.setAlphaF(0.55);
        painter.fillRect(box, veil);
        const QRectF spinner(box.center() - QPointF(6, 6), QSizeF(12, 12));
        paintSpinner(painter, spinner, 1.6, argbColor(_palette.textPrimary), _spin);
    }
    painter.restore();
    const double border = _selected ? 2.0 : 1.0;
    painter.setPen(QPen(argbColor(_selected ? _palette.accent : _palette.borderStrong), border));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(border / 2, border / 2, -border / 2, -border / 2), 6, 6);
}

}  // namespace vd
