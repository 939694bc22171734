/*
 * Lays out a grid of clickable look tiles and loads their pictures in the background. The row
 * creates a tile per library look, works out one tile width and one name size for them all, and
 * rebuilds the tiles when the selected id changes. A tile takes its picture from a process-wide
 * map or starts a coroutine that decodes it, stores it in the map and passes it to the tile if
 * that still exists. A click travels from the tile through the row to the host's callback; the row
 * does not change its own selection on a click.
 */
#include "ui/showcase/style_tab/showcase_look_row.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "framework/assets/asset_paths.h"
#include "framework/async/serial_queue.h"
#include "framework/widgets_binding/widget_binding.h"
#include "engine/image/decode/srgb_decode.h"
#include "ui/showcase/style_tab/showcase_cover_picture.h"
#include "ui/showcase/style_tab/showcase_tile_metrics.h"
#include "ui/showcase/style_tab/showcase_tile_name.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <map>
#include <string>

namespace vd {
namespace {

// Pictures are 4:3. Halves round up, so a width of 86 gives 64.5 and thus 65; painting and layout
// both use this function, which keeps the name below the picture.
int pictureHeightFor(int width) {
    return static_cast<int>(std::round(width * 3.0 / 4.0));
}
int lookTileHeightFor(int width) {
    return pictureHeightFor(width) + kShowcaseTileNameGap + kShowcaseTileNameHeight;
}

// Decoded once for the process: the Style tab is built again on many edits, and at start-up.
std::map<std::string, QImage>& decodedLookPreviews() {
    static std::map<std::string, QImage> previews;
    return previews;
}

SerialQueue& lookPreviewThread() {
    static SerialQueue queue;
    return queue;
}

QImage lookPreview(const std::string& id) {
    const QString path =
        assetPath(QStringLiteral("appicon_showcase/looks/") + QString::fromStdString(id) + QStringLiteral(".jpg"));
    const QFileInfo info(path);
    // A missing file or one over 8 MiB gives a null image, and the tile then keeps its
    // placeholder.
    if (!info.isFile() || info.size() > 8 * 1024 * 1024) return {};
    // The dimensions are checked before the full decode, so an oversized picture is turned away
    // without decoding its pixels.
    const QSize size = decodedSizeOfFile(path);
    if (!size.isValid() || size.width() > 4096 || size.height() > 4096) return {};
    DecodeOptions options;
    // Pictures are only ever shrunk: one 1200 wide is decoded to a target of 360, one 300 wide
    // keeps its size.
    if (size.width() > 360) options.targetWidth = 360;
    try {
        return decodeImageFileSrgbSync(path, options);
    } catch (const ImageDecodeError&) {
        return {};
    }
}

// A placeholder: a small sun over a horizon.
void paintLookGlyph(QPainter& painter, const QPointF& centre, double size, const QColor& colour) {
    // With a size of 20 the circle has a radius of 4.4 and sits 2 above the centre, and the line
    // runs 6 below it. The save and restore keep the caller's pen and brush.
    painter.save();
    painter.setPen(QPen(colour, 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre + QPointF(0, -size * 0.1), size * 0.22, size * 0.22);
    painter.drawLine(centre + QPointF(-size / 2, size * 0.3), centre + QPointF(size / 2, size * 0.3));
    painter.restore();
}

// The tile shows its placeholder until the picture has been decoded off the UI thread.
Task<void> loadLookPreview(QPointer<ShowcaseLookTile> tile, std::string id) {
    // The id is held by value here and in the coroutine's parameters, because the constructor that
    // starts the load has returned long before the decode ends.
    Task<QImage> decoding = lookPreviewThread().run([id] { return lookPreview(id); });
    QImage preview = co_await decoding;
    // Stored before the image is moved away, and even when the tile is gone, so the next tile for
    // this look finds it. A null result is stored too, which means a failed decode is not tried
    // again in this process.
    decodedLookPreviews().insert_or_assign(id, preview);
    if (tile) tile->setPreview(std::move(preview));
}

}  // namespace

double showcaseLookTileWidth(double available) {
    // A width of 276 with gaps of 8 gives (276 - 16) / 3 = 86.67, which the row truncates to 86.
    // The floor of 1 keeps very narrow rows from producing zero or negative tiles.
    return std::max(1.0, (available - 2 * kShowcaseTileGap) / 3.0);
}

// The look is kept by reference, so it must outlive the tile; the row passes elements of
// showcaseLooks().
ShowcaseLookTile::ShowcaseLookTile(ProviderContainer& container, const ShowcaseLook& look, bool selected,
                                   std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _container(container), _look(look), _selected(selected), _onTap(std::move(onTap)) {
    if (const auto decoded = decodedLookPreviews().find(look.id); decoded != decodedLookPreviews().end())
        _preview = decoded->second;
    else
        static_cast<void>(loadLookPreview(this, look.id));
    setObjectName(QStringLiteral("showcase-look-") + QString::fromStdString(look.id));
    setAccessibleName(localized(QString::fromStdString(look.name)));
    setCursor(Qt::PointingHandCursor);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

void ShowcaseLookTile::setPreview(QImage preview) {
    _preview = std::move(preview);
    update();
}

QRectF ShowcaseLookTile::nameBox() const {
    return QRectF(0, pictureHeightFor(width()) + kShowcaseTileNameGap, width(), kShowcaseTileNameHeight);
}

void ShowcaseLookTile::setTileWidth(int width, int namePixelSize) {
    // The size is set first because nameBox() is computed from width(), and the name is fitted to
    // that box.
    setFixedSize(width, lookTileHeightFor(width));
    const QString name = localized(QString::fromStdString(_look.name));
    _name = fitText(name, showcaseTileNameFont(font(), namePixelSize, false), nameBox().size(), kShowcaseTileNameFit);
    // The row calls this on each relayout, so the flag keeps a cut name from getting a second
    // tooltip.
    if (_name.cut && !_nameTooltip) {
        new TessarynTooltip(this, _container, name, std::nullopt, TooltipPlacement::bottom);
        _nameTooltip = true;
    }
    update();
}

void ShowcaseLookTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF picture(0, 0, width(), pictureHeightFor(width()));
    paintShowcaseCoverPicture(painter, picture, _preview, argbColor(_palette.surfaceAlt),
                              [&] { paintLookGlyph(painter, picture.center(), 20, argbColor(_palette.textMuted)); });
    const double border = _selected ? 2.0 : 1.0;
    painter.setPen(QPen(argbColor(_selected ? _palette.accent : _palette.border), border));
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so the rectangle is inset by half the border: a selected
    // tile's 2 pixel line moves in by 1 and is not clipped at the tile's edge.
    painter.drawRoundedRect(picture.adjusted(border / 2, border / 2, -border / 2, -border / 2), 8, 8);

    painter.setPen(argbColor(_selected ? _palette.textPrimary : _palette.textSecondary));
    paintFittedText(painter, nameBox(), _name, Qt::AlignLeft);
}

void ShowcaseLookTile::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the tile cancels the click, since the widget that took the press also
    // receives the release.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap) _onTap();
}

ShowcaseLookRow::ShowcaseLookRow(ProviderContainer& container, std::optional<std::string> selectedId,
                                 std::function<void(const ShowcaseLook&)> onPick, QWidget* parent)
    : QWidget(parent), _container(container), _selectedId(std::move(selectedId)), _onPick(std::move(onPick)) {
    setObjectName(QStringLiteral("showcase-look-row"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

void ShowcaseLookRow::setSelectedId(std::optional<std::string> selectedId) {
    if (selectedId == _selectedId) return;
    _selectedId = std::move(selectedId);
    rebuild();
}

void ShowcaseLookRow::rebuild() {
    // A pick can lead back here from a tile's own mouse handler, so the old tiles must not be
    // deleted on the spot. They are hidden at once and destroyed later by the event loop.
    for (ShowcaseLookTile* tile : _tiles) {
        tile->hide();
        tile->deleteLater();
    }
    _tiles.clear();
    for (const ShowcaseLook& look : showcaseLooks()) {
        // The click callback keeps this pointer after the loop ends, so the library's looks have
        // to stay where they are in memory.
        const ShowcaseLook* picked = &look;
        auto* tile = new ShowcaseLookTile(
            _container, look, _selectedId && *_selectedId == look.id,
            [this, picked] {
                if (_onPick) _onPick(*picked);
            },
            this);
        _tiles.push_back(tile);
    }
    relayout();
}

int ShowcaseLookRow::heightForWidth(int width) const {
    const int tileWidth = static_cast<int>(showcaseLookTileWidth(width));
    // Rounds up to whole rows: 7 looks give (7 + 2) / 3 = 3. With no looks the height is 0, not a
    // negative gap.
    const int rows = (static_cast<int>(_tiles.size()) + 2) / 3;
    return rows == 0 ? 0 : rows * lookTileHeightFor(tileWidth) + (rows - 1) * kShowcaseTileGap;
}

QSize ShowcaseLookRow::sizeHint() const {
    const int width = std::max(this->width(), 276);
    return {width, heightForWidth(width)};
}

void ShowcaseLookRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void ShowcaseLookRow::relayout() {
    const int tileWidth = static_cast<int>(showcaseLookTileWidth(width()));
    QStringList names;
    for (const ShowcaseLook& look : showcaseLooks()) names << localized(QString::fromStdString(look.name));
    // Sized from all the names together, so the tiles share one text size instead of each choosing
    // its own.
    const int namePixelSize =
        showcaseTileNamePixelSize(names, font(), QSizeF(tileWidth, kShowcaseTileNameHeight), false);
    for (size_t i = 0; i < _tiles.size(); ++i) {
        const int row = static_cast<int>(i) / 3;
        const int column = static_cast<int>(i) % 3;
        _tiles[i]->setTileWidth(tileWidth, namePixelSize);
        _tiles[i]->move(column * (tileWidth + kShowcaseTileGap),
                        row * (lookTileHeightFor(tileWidth) + kShowcaseTileGap));
        // A child widget added to a parent that is already visible stays hidden until it is shown,
        // which is the case after a rebuild.
        _tiles[i]->show();
    }
    setMinimumHeight(heightForWidth(width()));
}

}  // namespace vd
