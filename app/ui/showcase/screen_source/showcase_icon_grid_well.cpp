/*
 * Draws a reorderable grid of app icons with an add tile in the last cell and one shared field for
 * editing names. The small child widgets hold little beyond an index and read pictures, palette,
 * hover, drag and edit state from the grid. User actions run through the grid's methods or
 * straight to an owner callback, which receives a whole new list or a name; the grid's own icon
 * list stays as it was built. Index i therefore means the same app in the icons, tiles, labels and
 * pictures throughout. Tile drags carry an index in a private mime type, while files arrive
 * through the drop well.
 */
#include "ui/showcase/screen_source/showcase_icon_grid_well.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "services/showcase/driver/showcase_decoy_apps.h"
#include "ui/showcase/screen_source/showcase_dashed_outline.h"
#include "ui/showcase/screen_source/showcase_icon_face.h"
#include "ui/showcase/screen_source/showcase_media_files.h"
#include "ui/showcase/screen_source/showcase_source_glyphs.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include "ui/widgets/tessaryn_tooltip.h"

#include <algorithm>
#include <cmath>

namespace vd {

namespace {
const QString kIndexMime = QStringLiteral("application/x-showcase-decoy-index");
// Space between columns and between rows; heightForWidth and layoutItems have to use the same
// value.
constexpr int kGap = 10;
constexpr int kLabelHeight = 18;
}  // namespace

// An item moved forward lands behind the one it was dropped on, an item moved back lands before
// it: with a, b, c, from 0 to 2 gives b, c, a, and from 2 to 0 gives c, a, b. A from outside the
// list returns the copy unchanged.
std::vector<std::string> ShowcaseIconGridWell::moved(const std::vector<std::string>& list, int from, int to) {
    std::vector<std::string> out = list;
    if (from < 0 || from >= static_cast<int>(out.size())) return out;
    std::string item = out[static_cast<size_t>(from)];
    out.erase(out.begin() + from);
    // Clamped after the erase, so at may equal the shortened size, which appends.
    const int at = std::clamp(to, 0, static_cast<int>(out.size()));
    out.insert(out.begin() + at, std::move(item));
    return out;
}

// Only ever appends, so a caller can compare sizes to learn whether anything was new.
std::vector<std::string> ShowcaseIconGridWell::added(const std::vector<std::string>& list,
                                                     const std::vector<std::string>& more) {
    std::vector<std::string> out = list;
    for (const std::string& path : more)
        if (std::find(list.begin(), list.end(), path) == list.end()) out.push_back(path);
    return out;
}

// The 30 equals three gaps and the 8 is what a column has beyond its face, so four columns fit:
// 260 gives 57.5 - 8, floored to 49. A width of 150 gives 22, raised to 36, and 400 gives 84, cut
// to 60.
int ShowcaseIconGridWell::tileSize(double width) {
    const double raw = std::floor((width - 30.0) / 4.0 - 8.0);
    // Tested before the clamp, which would let NaN through to an undefined conversion to int.
    if (!std::isfinite(raw)) return 36;
    return static_cast<int>(std::clamp(raw, 36.0, 60.0));
}

// The remove cross of a tile: shown only while the pointer is over that tile.
class ShowcaseIconGridRemove : public QWidget {
  public:
    ShowcaseIconGridRemove(ShowcaseIconGridWell* grid, int index, QWidget* tile)
        : QWidget(tile), _grid(grid), _index(index) {
        setObjectName(ShowcaseIconGridWell::removeKey(index));
        new TessarynTooltip(this, grid->_providers, localized(QStringLiteral("Remove")), std::nullopt,
                            TooltipPlacement::bottom);
        setCursor(Qt::PointingHandCursor);
        // Hidden explicitly, so that showing the tile does not bring up the cross with it.
        hide();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintShowcaseRemoveDot(painter, rect(), _grid->_palette);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) _grid->removeAt(_index);
    }

  private:
    ShowcaseIconGridWell* _grid;
    int _index;
};

// One icon of the grid, both drag source and drop target. The widget is 6 larger than the face in
// each direction, so that the cross can stand out over the face's top right corner.
class ShowcaseIconGridTile : public QWidget {
  public:
    ShowcaseIconGridTile(ShowcaseIconGridWell* grid, int index) : _grid(grid), _index(index) {
        setObjectName(ShowcaseIconGridWell::tileKey(index));
        setAcceptDrops(true);
        setCursor(Qt::OpenHandCursor);
        setMouseTracking(true);
        new TessarynTooltip(
            this, grid->_providers,
            QString::fromStdString(showcaseFileNameOf(grid->_options.icons[static_cast<size_t>(index)])), std::nullopt,
            TooltipPlacement::bottom);
        _remove = new ShowcaseIconGridRemove(grid, index, this);
    }
    QWidget* removeButton() const { return _remove; }
    // Places the cross by the tile's present width. setHovered calls this for every tile, so the
    // tile the pointer left loses its cross in the same pass.
    void syncRemove() {
        _remove->setGeometry(removeRect().toRect());
        _remove->setVisible(_grid->_hovered == _index);
    }
    int index() const { return _index; }
    QRectF faceRect() const { return QRectF(0, 6, width() - 6, width() - 6); }
    QRectF removeRect() const { return QRectF(width() - 18, 0, 18, 18); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF face = faceRect();
        // While dragged, the tile stays in its place as a faint ghost; full opacity returns before
        // the drop ring is drawn.
        if (_grid->_dragging == _index) painter.setOpacity(0.25);
        paintShowcaseIconFace(painter, face, true, _grid->_pictures[static_cast<size_t>(_index)], _grid->_palette);
        painter.setOpacity(1.0);
        if (_grid->_dragOver == _index) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor::fromRgba(_grid->_palette.accent), 2));
            painter.setBrush(Qt::NoBrush);
            const double r = showcaseIconFaceRadius(face.width());
            // Inset by 1, half the pen width, so the ring's outer edge lies on the face's edge.
            // Without it the left side would be cut by the widget's border.
            painter.drawRoundedRect(face.adjusted(1, 1, -1, -1), r, r);
        }
    }
    void enterEvent(QEnterEvent*) override { _grid->setHovered(_index); }
    void leaveEvent(QEvent*) override {
        // Clears the hover only while it is still this tile's, so a late leave cannot undo another
        // tile's enter.
        if (_grid->_hovered == _index) _grid->setHovered(std::nullopt);
    }
    void mousePressEvent(QMouseEvent* event) override { _pressAt = event->position(); }
    void mouseMoveEvent(QMouseEvent* event) override {
        // A press on the cross reaches the tile too, since QWidget passes on presses it does not
        // handle; such a press must not start a drag.
        if (!(event->buttons() & Qt::LeftButton) || removeRect().contains(_pressAt)) return;
        // Small jitters do not count as a drag: a move of (1, 2) adds up to 3 and is ignored, (2,
        // 2) adds up to 4 and starts one.
        if ((event->position() - _pressAt).manhattanLength() < 4) return;
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setData(kIndexMime, QByteArray::number(_index));
        drag->setMimeData(mime);
        const QRectF face = faceRect();
        QImage image(face.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels, which would show around and through the
        // translucent face.
        image.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is converted to a pixmap.
            QPainter p(&image);
            p.setOpacity(0.85);
            paintShowcaseIconFace(p, QRectF(QPointF(0, 0), face.size()), true,
                                  _grid->_pictures[static_cast<size_t>(_index)], _grid->_palette);
        }
        drag->setPixmap(QPixmap::fromImage(image));
        // Shifts the press from tile to face coordinates, so the picture hangs from the point
        // where it was gripped: a press at (20, 30) gives (20, 24).
        drag->setHotSpot((_pressAt - face.topLeft()).toPoint());
        // exec runs an event loop until the drag ends, and the grid may be deleted in it together
        // with this tile. After exec only this guarded pointer is used, and no member of the tile.
        QPointer<ShowcaseIconGridWell> grid(_grid);
        _grid->_dragging = _index;
        update();
        drag->exec(Qt::MoveAction);
        if (grid) {
            grid->_dragging.reset();
            if (grid->_content) grid->_content->update();
            for (QWidget* tile : grid->_tiles) tile->update();
        }
    }
    // Ignoring a drag without the index format, such as one of files, leaves it to the widgets
    // around the tile.
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (!accepts(event->mimeData())) return event->ignore();
        event->acceptProposedAction();
        if (_grid->_dragOver != _index) _grid->setDragOver(_index);
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (!accepts(event->mimeData())) return event->ignore();
        event->acceptProposedAction();
        if (_grid->_dragOver != _index) _grid->setDragOver(_index);
    }
    void dragLeaveEvent(QDragLeaveEvent*) override { _grid->setDragOver(std::nullopt); }
    void dropEvent(QDropEvent* event) override {
        if (!accepts(event->mimeData())) return event->ignore();
        event->acceptProposedAction();
        // Read out now as a plain number, because neither the mime data nor this tile need exist
        // when the timer fires.
        const int from = event->mimeData()->data(kIndexMime).toInt();
        QPointer<ShowcaseIconGridWell> grid(_grid);
        const int onto = _index;
        // Handed on after the drag has ended, since the owner rebuilds the grid with the new list.
        QTimer::singleShot(0, grid, [grid, from, onto] {
            if (grid) grid->dropTile(from, onto);
        });
    }

  private:
    // A tile refuses its own index, so dragging it over itself shows no ring and changes nothing.
    bool accepts(const QMimeData* mime) const {
        return mime && mime->hasFormat(kIndexMime) && mime->data(kIndexMime).toInt() != _index;
    }

    ShowcaseIconGridWell* _grid;
    int _index;
    QPointF _pressAt;
    QWidget* _remove = nullptr;
};

// The cell after the last icon. A click asks the owner for more icons, and files held over the
// drop well light it in the accent colour.
class ShowcaseIconGridAddTile : public QWidget {
  public:
    explicit ShowcaseIconGridAddTile(ShowcaseIconGridWell* grid) : _grid(grid) {
        setObjectName(QStringLiteral("showcase-icon-grid-add"));
        setCursor(Qt::PointingHandCursor);
        new TessarynTooltip(this, grid->_providers, localized(QStringLiteral("Add app icons - or drop several here")),
                            std::nullopt, TooltipPlacement::bottom);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Taken from the grid's width as in layoutItems, so the square is as large as the faces;
        // starting 6 down puts it level with them.
        const double s = ShowcaseIconGridWell::tileSize(_grid->width());
        const QRectF square((width() - s) / 2.0, 6, s, s);
        const double r = showcaseIconFaceRadius(s);
        const TessarynPalette& palette = _grid->_palette;
        const bool lit = _grid->_fileHover;
        if (lit) {
            QColor fill = QColor::fromRgba(palette.accent);
            fill.setAlphaF(0.12);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(square, r, r);
        }
        const QColor line = QColor::fromRgba(lit ? palette.accent : palette.border);
        paintShowcaseDashedOutline(painter, square, line, r, 1.2);
        paintShowcaseSourceGlyph(painter, square, ShowcaseSourceGlyph::plus, 18,
                                 QColor::fromRgba(lit ? palette.accent : palette.textMuted));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && _grid->_options.onAdd) _grid->_options.onAdd();
    }

  private:
    ShowcaseIconGridWell* _grid;
};

// The name beneath a tile, in the primary text colour if the user gave it and muted if it is
// derived from the path. A click lays the grid's edit field over it.
class ShowcaseIconGridLabel : public QWidget {
  public:
    ShowcaseIconGridLabel(ShowcaseIconGridWell* grid, int index) : _grid(grid), _index(index) {
        setObjectName(ShowcaseIconGridWell::nameKey(index));
        setCursor(Qt::IBeamCursor);
        new TessarynTooltip(this, grid->_providers, localized(QStringLiteral("Click to name this app")), std::nullopt,
                            TooltipPlacement::bottom);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        bool given = false;
        const std::string& path = _grid->_options.icons[static_cast<size_t>(_index)];
        const QString text = QString::fromStdString(_grid->shownName(path, &given));
        QFont font = painter.font();
        font.setPixelSize(11);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(given ? _grid->_palette.textPrimary : _grid->_palette.textMuted));
        painter.drawText(rect(), Qt::AlignCenter, fontMetrics().elidedText(text, Qt::ElideRight, width()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) _grid->startEditing(_grid->_options.icons[static_cast<size_t>(_index)]);
    }

  private:
    ShowcaseIconGridWell* _grid;
    int _index;
};

// Creates the tiles and labels once; no method adds or removes any later. They are children of
// _content, which has no layout here, so layoutItems positions them by hand.
ShowcaseIconGridWell::ShowcaseIconGridWell(ProviderContainer& providers, ShowcaseIconGridWellOptions options,
                                           QWidget* parent)
    : QWidget(parent), _providers(providers), _options(std::move(options)) {
    setObjectName(QStringLiteral("showcase-screen-decoy-icons"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _drop = new ShowcaseFileDropWell(
        ShowcaseFileDropWell::Options{.extensions = _options.extensions,
                                      .onFiles =
                                          [this](const std::vector<std::string>& paths) {
                                              const std::vector<std::string> next = added(_options.icons, paths);
                                              // An equal size means that every dropped path was
                                              // already in the grid, and the owner is not called.
                                              if (next.size() != _options.icons.size() && _options.onChanged)
                                                  _options.onChanged(next);
                                          },
                                      .onRefused =
                                          [this] {
                                              if (_options.onRefused) _options.onRefused();
                                          },
                                      .maxFiles = std::nullopt,
                                      .enabled = true},
        this);
    column->addWidget(_drop);
    _content = new QWidget;
    _drop->setContent(_content);
    _drop->setOnHoverChanged([this](bool hovering) {
        _fileHover = hovering;
        // This callback is set before _add is created, hence the test.
        if (_add) _add->update();
    });
    for (size_t i = 0; i < _options.icons.size(); ++i) {
        _pictures.emplace_back();
        _tiles.push_back(new ShowcaseIconGridTile(this, static_cast<int>(i)));
        _tiles.back()->setParent(_content);
        _labels.push_back(new ShowcaseIconGridLabel(this, static_cast<int>(i)));
        _labels.back()->setParent(_content);
        // A null image already holds slot i, so the tile can paint before its picture lands. The
        // captured index stays valid because the vectors keep their order and size. The requested
        // 60 is the upper limit of tileSize.
        showcaseLoadIconFacePicture(this, _options.icons[i], 60, [this, i](QImage picture) {
            _pictures[i] = std::move(picture);
            _tiles[i]->update();
        });
    }
    _add = new ShowcaseIconGridAddTile(this);
    _add->setParent(_content);
    _field = new QLineEdit(_content);
    _field->setObjectName(QStringLiteral("showcase-icon-grid-name-field"));
    _field->setMaxLength(kMaxNameLength);
    _field->setAlignment(Qt::AlignCenter);
    _field->hide();
    _field->installEventFilter(this);
    // Return merely gives up the focus; eventFilter sees the FocusOut and commits, so Return and
    // any other loss of focus share one path.
    connect(_field, &QLineEdit::returnPressed, this, [this] { _field->clearFocus(); });
    // Registered after _field and _content exist, since the callback uses both. The style sheet
    // holds fixed colour values and is rebuilt for each palette, while the painted children read
    // _palette when they draw.
    watchProvider(*this, providers, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        _field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                                             "border-radius: 4px; font-size: 11px; padding: 0 2px; }")
                                  .arg(QColor::fromRgba(TessarynDesignTokens::inputBackgroundOf(palette)).name(),
                                       QColor::fromRgba(palette.textPrimary).name(),
                                       QColor::fromRgba(palette.accent).name()));
        update();
        for (QWidget* child : _content->findChildren<QWidget*>()) child->update();
    });
    // A starting height for an assumed width; resizeEvent replaces it with one for the real width.
    setMinimumHeight(heightForWidth(260));
}

// given may be null; otherwise it reports whether the name came from the owner's map.
std::string ShowcaseIconGridWell::shownName(const std::string& path, bool* given) const {
    const auto found = _options.names.find(path);
    if (given) *given = found != _options.names.end();
    return found != _options.names.end() ? found->second : showcaseDecoyLabel(path);
}

// The add tile counts as an item. Five icons at width 260 make 6 items: s is 49, four fit in a
// row, so there are 2 rows of 76 and one gap, 162 in all.
int ShowcaseIconGridWell::heightForWidth(int width) const {
    const int s = tileSize(width);
    const int column = s + 8;
    // n columns need n * column + (n - 1) * kGap, hence the gap added to width. The minimum of 1
    // keeps a width narrower than one column from causing a division by zero below.
    const int perRow = std::max(1, (width + kGap) / (column + kGap));
    const int items = static_cast<int>(_options.icons.size()) + 1;
    const int rows = (items + perRow - 1) / perRow;
    const int rowHeight = 6 + s + 3 + kLabelHeight;
    return rows * rowHeight + (rows - 1) * kGap;
}

// The height depends on the width alone, so a resize brought on by the new minimum height sets the
// same value again and goes no further.
void ShowcaseIconGridWell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setMinimumHeight(heightForWidth(width()));
    layoutItems();
}

// Reaches by wrapping the same rows that heightForWidth counts by division. Column, row height and
// gap must stay equal in both, or the last row no longer fits the height.
void ShowcaseIconGridWell::layoutItems() {
    const int s = tileSize(width());
    const int column = s + 8;
    const int rowHeight = 6 + s + 3 + kLabelHeight;
    int x = 0;
    int y = 0;
    auto next = [&] {
        x += column + kGap;
        // At width 260 the fourth column runs from 201 to 258 and fits; a fifth would end at 325,
        // so it wraps.
        if (x + column > width()) {
            x = 0;
            y += rowHeight + kGap;
        }
    };
    for (size_t i = 0; i < _tiles.size(); ++i) {
        // The tile box holds the face of s and 6 of room above and right for the remove cross.
        _tiles[i]->setGeometry(x + 4, y, s + 6, s + 6);
        _labels[i]->setGeometry(x, y + 6 + s + 3, column, kLabelHeight);
        // A field that is open follows its label when the grid is resized.
        if (_editing && _options.icons[i] == *_editing) _field->setGeometry(_labels[i]->geometry());
        next();
    }
    // next has already stepped past the last tile, so x and y give the free cell, which is the
    // first one when there are no icons.
    _add->setGeometry(x, y, column, 6 + s);
}

void ShowcaseIconGridWell::setHovered(std::optional<int> index) {
    if (_hovered == index) return;
    _hovered = index;
    for (QWidget* tile : _tiles) {
        static_cast<ShowcaseIconGridTile*>(tile)->syncRemove();
        tile->update();
    }
}

void ShowcaseIconGridWell::setDragOver(std::optional<int> index) {
    if (_dragOver == index) return;
    _dragOver = index;
    for (QWidget* tile : _tiles) tile->update();
}

// Qt sends no drag leave after a drop, so the ring has to be cleared here.
void ShowcaseIconGridWell::dropTile(int from, int onto) {
    setDragOver(std::nullopt);
    if (from == onto) return;
    if (_options.onChanged) _options.onChanged(moved(_options.icons, from, onto));
}

// The owner gets a shortened copy; the grid's own list and tiles do not change here.
void ShowcaseIconGridWell::removeAt(int index) {
    if (index < 0 || index >= static_cast<int>(_options.icons.size())) return;
    std::vector<std::string> next = _options.icons;
    next.erase(next.begin() + index);
    if (_options.onChanged) _options.onChanged(next);
}

// Lays the shared field over the path's label, filled with the name shown there, even a derived
// one. A path that is not in the grid is ignored.
void ShowcaseIconGridWell::startEditing(const std::string& path) {
    const auto at = std::find(_options.icons.begin(), _options.icons.end(), path);
    if (at == _options.icons.end()) return;
    _editing = path;
    QWidget* label = _labels[static_cast<size_t>(at - _options.icons.begin())];
    _field->setGeometry(label->geometry());
    label->hide();
    _field->setText(QString::fromStdString(shownName(path, nullptr)));
    _field->selectAll();
    _field->show();
    _field->raise();
    QPointer<ShowcaseIconGridWell> self(this);
    // Focus is taken after the current event has been handled, and not at all if the edit ended in
    // between.
    QTimer::singleShot(0, this, [self] {
        if (self && self->_editing) self->_field->setFocus(Qt::OtherFocusReason);
    });
}

void ShowcaseIconGridWell::commitName() {
    if (!_editing) return;
    const std::string path = *_editing;
    // Reset before the field is hidden: hiding a focused field sends FocusOut, which calls
    // commitName again, and that call must return at once.
    _editing.reset();
    _field->hide();
    for (QWidget* label : _labels) label->show();
    std::string name = _field->text().trimmed().toStdString();
    // The derived label is not stored as a name. If it is "Mail", typing " Mail " becomes empty:
    // with no earlier name nothing is reported, with "Post" stored the owner gets an empty name.
    if (name == showcaseDecoyLabel(path)) name.clear();
    const auto found = _options.names.find(path);
    const std::string old = found != _options.names.end() ? found->second : std::string{};
    if (name != old && _options.onRename) _options.onRename(path, name);
}

// Only watches: the event still goes on to the field, which needs its own FocusOut.
bool ShowcaseIconGridWell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _field && event->type() == QEvent::FocusOut) commitName();
    return QWidget::eventFilter(watched, event);
}

}  // namespace vd
