/*
 * Lays out templates as two columns of clickable tiles and turns clicks and menu choices into
 * edits of the timeline. Two provider watchers fill one model; a changed model rebuilds the tiles,
 * and a resize only lays them out again. Each tile loads its picture in a coroutine that may
 * outlive it, and reports clicks through callbacks the grid supplies. An applied template changes
 * the timeline, which can come back through the watcher and replace the very tile that was
 * clicked. Tiles and callbacks refer to the library's templates without copying them, so those
 * must stay in place.
 */
#include "ui/showcase/style_tab/showcase_templates_grid.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "framework/widgets_binding/widget_binding.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/style_tab/showcase_cover_picture.h"
#include "ui/showcase/style_tab/showcase_template_apply.h"
#include "ui/showcase/style_tab/showcase_template_previews.h"
#include "ui/showcase/style_tab/showcase_tile_metrics.h"
#include "ui/showcase/style_tab/showcase_tile_name.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/tessaryn_menu.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace vd {
namespace {

constexpr int kMenuGlyph = 14;

// Tile and grid both take the height from here, so the rows match the tiles: a width of 160 gives
// a picture 90 high plus the name's gap and line.
int templateTileHeightFor(int width) {
    return static_cast<int>(std::round(width * 9.0 / 16.0)) + kShowcaseTileNameGap + kShowcaseTileNameHeight;
}

// A small play-frame glyph: a rounded frame with a triangle.
void paintVideoGlyph(QPainter& painter, const QPointF& centre, double size, const QColor& colour) {
    painter.save();
    painter.setPen(QPen(colour, 1.4));
    painter.setBrush(Qt::NoBrush);
    // At size 18 the frame is 18 wide and 12.96 high, centred on the point.
    const QRectF frame(centre.x() - size / 2, centre.y() - size * 0.36, size, size * 0.72);
    painter.drawRoundedRect(frame, 2.5, 2.5);
    QPainterPath play;
    // The triangle reaches 0.12 of the size to the left and 0.18 to the right.
    play.moveTo(centre + QPointF(-size * 0.12, -size * 0.16));
    play.lineTo(centre + QPointF(size * 0.18, 0));
    play.lineTo(centre + QPointF(-size * 0.12, size * 0.16));
    play.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(play);
    painter.restore();
}

// Three dots in a row: the tile's menu.
void paintMenuGlyph(QPainter& painter, const QRectF& box, const QColor& colour) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The outer dots end 5.3 from the centre, 10.6 in all, which fits the 16 wide box of the
    // tile's menu.
    for (int i = -1; i <= 1; ++i) painter.drawEllipse(box.center() + QPointF(i * 4.0, 0), 1.3, 1.3);
    painter.restore();
}

// True as soon as one of the two screens holds something other than the app icon.
bool showsMedia(const ShowcaseSettings& settings) {
    return !std::holds_alternative<AppIconScreen>(settings.screen) ||
           !std::holds_alternative<AppIconScreen>(settings.outerScreen);
}

}  // namespace

std::vector<const ShowcaseTemplate*> showcaseTemplatesShown(const ShowcaseTemplatesGridModel& model) {
    return showcaseTemplatesFor(showcaseTemplateLibrary(), model.deviceId, model.hasCoverScreen, model.showsMedia);
}

// The template is kept as a reference, so it must outlive the tile; a temporary would leave it
// dangling.
ShowcaseTemplateTile::ShowcaseTemplateTile(ProviderContainer& container, const ShowcaseTemplate& templ, bool selected,
                                           std::function<void()> onTap,
                                           std::function<void(const QPointF& global)> onMenu, QWidget* parent)
    : QWidget(parent),
      _container(container),
      _template(templ),
      _selected(selected),
      _onTap(std::move(onTap)),
      _onMenu(std::move(onMenu)) {
    setObjectName(QStringLiteral("showcase-template-") + QString::fromStdString(templ.id));
    setAccessibleName(localized(QString::fromStdString(templ.name)));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
    // The task is dropped, so nobody waits for it and loadPreview itself has to cope with the tile
    // going away.
    static_cast<void>(loadPreview(container));
}

Task<void> ShowcaseTemplateTile::loadPreview(ProviderContainer& container) {
    // A copy of the shared flag lives in the coroutine. The destructor sets it to false, and it
    // can still be read once the tile is gone.
    auto alive = _alive;
    const ShowcaseTemplate templ = _template;
    Task<std::optional<QImage>> loading = showcaseTemplatePreview(container, templ);
    std::optional<QImage> image = co_await loading;
    // Must stand before any use of a member, since the tile may have been deleted during the wait.
    // Without a picture the placeholder glyph stays.
    if (!*alive || !image) co_return;
    _preview = *image;
    update();
}

void ShowcaseTemplateTile::setTileWidth(int width, int namePixelSize) {
    // Comes before fitName, which measures the name against a box derived from the widget's
    // current size.
    setFixedSize(width, templateTileHeightFor(width));
    _namePixelSize = namePixelSize;
    fitName();
}

QRectF ShowcaseTemplateTile::nameBox() const {
    const int pictureHeight = height() - kShowcaseTileNameGap - kShowcaseTileNameHeight;
    // The name ends 20 before the right edge and the menu glyph's box starts 16 before it, which
    // leaves 4 between them. The grid's relayout uses the same width when it picks the font size,
    // so change both together.
    return QRectF(0, pictureHeight + kShowcaseTileNameGap, width() - kMenuGlyph - 6, kShowcaseTileNameHeight);
}

void ShowcaseTemplateTile::fitName() {
    const QString name = localized(QString::fromStdString(_template.name));
    _name =
        fitText(name, showcaseTileNameFont(font(), _namePixelSize, _selected), nameBox().size(), kShowcaseTileNameFit);
    // Only a cut name needs the full text as a tooltip. The flag keeps later layouts from adding
    // another one to the same tile.
    if (_name.cut && !_nameTooltip) {
        new TessarynTooltip(this, _container, name, std::nullopt, TooltipPlacement::bottom);
        _nameTooltip = true;
    }
    update();
}

QRect ShowcaseTemplateTile::menuRect() const {
    const int pictureHeight = height() - kShowcaseTileNameGap - kShowcaseTileNameHeight;
    return QRect(width() - kMenuGlyph - 2,
                 pictureHeight + kShowcaseTileNameGap + (kShowcaseTileNameHeight - kMenuGlyph) / 2, kMenuGlyph + 2,
                 kMenuGlyph);
}

void ShowcaseTemplateTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int pictureHeight = height() - kShowcaseTileNameGap - kShowcaseTileNameHeight;
    const QRectF picture(0, 0, width(), pictureHeight);
    paintShowcaseCoverPicture(painter, picture, _preview, argbColor(_palette.surfaceAlt),
                              [&] { paintVideoGlyph(painter, picture.center(), 18, argbColor(_palette.textMuted)); });
    const double border = _selected ? 2.0 : 1.0;
    // Selection wins over hovering, so a selected tile keeps the accent colour under the pointer.
    const uint32_t borderColour = _selected ? _palette.accent : _hovered ? _palette.borderStrong : _palette.border;
    painter.setPen(QPen(argbColor(borderColour), border));
    painter.setBrush(Qt::NoBrush);
    // A pen paints half its width on each side of the line. Moving the frame in by half, 1 for the
    // selected border of 2, keeps the stroke inside the picture.
    painter.drawRoundedRect(picture.adjusted(border / 2, border / 2, -border / 2, -border / 2), 8, 8);

    painter.setPen(argbColor(_selected ? _palette.textPrimary : _palette.textSecondary));
    paintFittedText(painter, nameBox(), _name, Qt::AlignLeft);
    paintMenuGlyph(painter, menuRect(), argbColor(_palette.textMuted));
}

void ShowcaseTemplateTile::mouseReleaseEvent(QMouseEvent* event) {
    // The widget also receives a release that happens after the pointer was dragged off it; that
    // cancels the click.
    if (!rect().contains(event->position().toPoint())) return;
    // A right click opens the menu from anywhere on the tile, a left click only near the dots.
    // Their 16 x 14 box is widened by 4 on each side to 24 x 22, and this test comes before the
    // tap so that the dots do not apply the template.
    if (event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton &&
         menuRect().adjusted(-4, -4, 4, 4).contains(event->position().toPoint()))) {
        if (_onMenu) _onMenu(event->globalPosition());
        return;
    }
    // The callback may lead to a rebuild that schedules this tile for deletion, so it stays the
    // last step.
    if (event->button() == Qt::LeftButton && _onTap) _onTap();
}

void ShowcaseTemplateTile::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    _hovered = true;
    update();
}

void ShowcaseTemplateTile::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    _hovered = false;
    update();
}

ShowcaseTemplatesGrid::ShowcaseTemplatesGrid(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), _container(container) {
    setObjectName(QStringLiteral("showcase-templates-grid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height follows from the width through the number of rows, so the layout has to ask
    // heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Picks out just the settings the tiles depend on, so other timeline edits leave the model
    // equal. Without a timeline the defaults stand. The cover screen is not known here and stays
    // false.
    auto modelOf = [](const std::optional<ShowcaseTimeline>& timeline) {
        ShowcaseTemplatesGridModel model;
        if (!timeline) return model;
        model.deviceId = timeline->settings.deviceId;
        model.showsMedia = showsMedia(timeline->settings);
        model.templateId = timeline->settings.templateId;
        // True from 30000 ms on; 29999 ms still allows adding.
        model.atLongest = timeline->settings.durationMs > 29999;
        return model;
    };
    watchProvider(*this, container, select(showcaseTimelineProvider, modelOf),
                  [this](const ShowcaseTemplatesGridModel& model) {
                      // The cover screen comes from the other watcher. Without carrying it over,
                      // each timeline change would reset it to false.
                      const bool cover = _model.hasCoverScreen;
                      ShowcaseTemplatesGridModel next = model;
                      next.hasCoverScreen = cover;
                      // An equal model keeps the tiles and their loaded pictures. The flag lets
                      // the first model through even when it equals the defaults, or the grid
                      // would stay empty.
                      if (_haveModel && next == _model) return;
                      _model = next;
                      _haveModel = true;
                      rebuild();
                  });
    watchProvider(*this, container, showcaseHasCoverScreenProvider, [this](bool cover) {
        if (cover == _model.hasCoverScreen) return;
        _model.hasCoverScreen = cover;
        rebuild();
    });
}

// Null when the template is not among those now offered.
ShowcaseTemplateTile* ShowcaseTemplatesGrid::tile(const std::string& id) const {
    for (ShowcaseTemplateTile* tile : _tiles)
        if (tile->templ().id == id) return tile;
    return nullptr;
}

std::vector<TessarynMenuEntry> ShowcaseTemplatesGrid::menuEntries(const ShowcaseTemplate& templ) {
    // The entries can outlive the grid while the menu is open, so each action checks this pointer
    // before using it.
    QPointer<ShowcaseTemplatesGrid> self(this);
    // The address is kept until an entry is chosen, so the caller must pass a template that lasts,
    // not a local copy.
    const ShowcaseTemplate* chosen = &templ;
    TessarynMenuItem replace;
    replace.label = localized(QStringLiteral("Replace"));
    replace.onSelected = [self, chosen] {
        if (self) applyShowcaseTemplate(self->_container, self, *chosen, false);
    };
    TessarynMenuItem append;
    append.label = localized(QStringLiteral("Add to end"));
    append.enabled = !_model.atLongest;
    if (_model.atLongest) append.detail = localized(QStringLiteral("Video is at its longest"));
    append.onSelected = [self, chosen] {
        if (self) applyShowcaseTemplate(self->_container, self, *chosen, true);
    };
    return {replace, append};
}

void ShowcaseTemplatesGrid::openMenu(const ShowcaseTemplate& templ, const QPointF& global) {
    // The menu is given its position in the window's coordinates, while mouse events report a
    // global one.
    showTessarynMenu(this, _container, menuEntries(templ), window()->mapFromGlobal(global));
}

void ShowcaseTemplatesGrid::rebuild() {
    // Deleted later, not at once, because a rebuild can start inside the mouse handler of one of
    // these tiles.
    for (ShowcaseTemplateTile* tile : _tiles) tile->deleteLater();
    // The old tiles exist until the event loop gets to them, and would show among the new ones if
    // not hidden.
    for (ShowcaseTemplateTile* tile : _tiles) tile->hide();
    _tiles.clear();
    QPointer<ShowcaseTemplatesGrid> self(this);
    // The pointers lead into the template library and are captured as they are by the callbacks
    // below.
    for (const ShowcaseTemplate* templ : showcaseTemplatesShown(_model)) {
        const bool selected = _model.templateId && *_model.templateId == templ->id;
        auto* tile = new ShowcaseTemplateTile(
            _container, *templ, selected,
            [self, templ] {
                if (self) applyShowcaseTemplate(self->_container, self, *templ, false);
            },
            [self, templ](const QPointF& global) {
                if (self) self->openMenu(*templ, global);
            },
            this);
        _tiles.push_back(tile);
    }
    relayout();
    // The number of rows may have changed, so the parent layout has to ask for the height again.
    updateGeometry();
}

int ShowcaseTemplatesGrid::heightForWidth(int width) const {
    const int tileWidth = std::max(1, (width - kShowcaseTileGap) / 2);
    // Rounds up, so an odd last tile gets its own row: 5 tiles make 3 rows with 2 gaps between
    // them.
    const int rows = (static_cast<int>(_tiles.size()) + 1) / 2;
    return rows == 0 ? 0 : rows * templateTileHeightFor(tileWidth) + (rows - 1) * kShowcaseTileGap;
}

QSize ShowcaseTemplatesGrid::sizeHint() const {
    // Assumes at least 276, so a grid that has no real width yet still gives a useful height.
    const int width = std::max(this->width(), 276);
    return {width, heightForWidth(width)};
}

void ShowcaseTemplatesGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void ShowcaseTemplatesGrid::relayout() {
    const int tileWidth = std::max(1, (width() - kShowcaseTileGap) / 2);
    const int tileHeight = templateTileHeightFor(tileWidth);
    QStringList names;
    for (ShowcaseTemplateTile* tile : _tiles) names << localized(QString::fromStdString(tile->templ().name));
    const QSizeF nameBox(tileWidth - kMenuGlyph - 6, kShowcaseTileNameHeight);
    // One size is worked out from all names together, so the tiles share it and no name looks
    // larger than its neighbours.
    const int namePixelSize = showcaseTileNamePixelSize(names, font(), nameBox, true);
    for (size_t i = 0; i < _tiles.size(); ++i) {
        // Filled row by row: index 3 goes to row 1, column 1.
        const int row = static_cast<int>(i) / 2;
        const int column = static_cast<int>(i) % 2;
        _tiles[i]->setTileWidth(tileWidth, namePixelSize);
        _tiles[i]->move(column * (tileWidth + kShowcaseTileGap), row * (tileHeight + kShowcaseTileGap));
        // A child created after its parent became visible stays hidden until it is shown.
        _tiles[i]->show();
    }
    // Keeps a layout from squeezing the rows at the present width; no tiles give 0.
    setMinimumHeight(heightForWidth(width()));
}

}  // namespace vd
