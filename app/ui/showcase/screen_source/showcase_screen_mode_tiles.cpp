/*
 * Shows a row of equally wide tiles, one for each kind handed in, and reports a left click on an
 * unselected tile to the owner. Each tile paints itself from the watched palette and from a
 * selected flag fixed at construction. A click therefore changes nothing in the row itself: the
 * owner has to build a new row to show another choice. Object names made from the kind tie the
 * tiles to the lookup by kind.
 */
#include "ui/showcase/screen_source/showcase_screen_mode_tiles.h"

#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/showcase/screen_source/showcase_source_glyphs.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include "ui/widgets/tessaryn_tooltip.h"

namespace vd {

// Serves as a fixed key, not as text to display: it ends the object name of a tile and is built
// again to find that tile. A value outside the enum gives an empty string.
QString showcaseScreenKindText(ShowcaseScreenKind kind) {
    switch (kind) {
        case ShowcaseScreenKind::appIcon:
            return QStringLiteral("ShowcaseScreenKind.appIcon");
        case ShowcaseScreenKind::picture:
            return QStringLiteral("ShowcaseScreenKind.picture");
        case ShowcaseScreenKind::video:
            return QStringLiteral("ShowcaseScreenKind.video");
    }
    return {};
}

namespace {

class ModeTile : public QWidget {
  public:
    ModeTile(ProviderContainer& providers, ShowcaseScreenModeTile tile, bool selected,
             std::function<void(ShowcaseScreenKind)> onChanged)
        : _tile(std::move(tile)), _selected(selected), _onChanged(std::move(onChanged)) {
        // Reads the kind from the member, since the tile parameter has already been moved from.
        setObjectName(QStringLiteral("showcase-source-tile-") + showcaseScreenKindText(_tile.kind));
        new TessarynTooltip(this, providers, _tile.tooltip, std::nullopt, TooltipPlacement::bottom);
        setCursor(_selected ? Qt::ArrowCursor : Qt::PointingHandCursor);
        watchProvider(*this, providers, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
            _palette = palette;
            update();
        });
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset is half of the 1.5 pixel pen used for the selected tile, so the whole outline
        // stays inside the widget and is not cut off at its edge.
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        QColor fill = _selected ? QColor::fromRgba(_palette.accent)
                                : QColor::fromRgba(TessarynDesignTokens::inputBackgroundOf(_palette));
        if (_selected) fill.setAlphaF(0.14);
        painter.setBrush(fill);
        painter.setPen(_selected ? QPen(QColor::fromRgba(_palette.accent), 1.5)
                                 : QPen(QColor::fromRgba(_palette.border), 1));
        painter.drawRoundedRect(box, 10, 10);
        const QColor tint = QColor::fromRgba(_selected ? _palette.accent : _palette.textMuted);
        const ShowcaseSourceGlyph glyph = _tile.kind == ShowcaseScreenKind::appIcon   ? ShowcaseSourceGlyph::appIcon
                                          : _tile.kind == ShowcaseScreenKind::picture ? ShowcaseSourceGlyph::picture
                                                                                      : ShowcaseSourceGlyph::video;
        // Glyph (20), gap (6) and label (14) form a block of 40 that is centred vertically. In a
        // tile 64 high the centre is 32 and the block starts at 12: the glyph fills 12 to 32 and
        // the label 38 to 52, which is where the offset of 26 below comes from.
        const double blockTop = box.center().y() - (20 + 6 + 14) / 2.0;
        paintShowcaseSourceGlyph(painter, QRectF(box.left(), blockTop, box.width(), 20), glyph, 20, tint);
        QFont font = painter.font();
        font.setPixelSize(11);
        font.setWeight(_selected ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(_selected ? _palette.textPrimary : _palette.textMuted));
        // Leaves 4 pixels free on either side; a label wider than the rest is cut with an
        // ellipsis.
        const QRectF label(box.left() + 4, blockTop + 26, box.width() - 8, 14);
        painter.drawText(label, Qt::AlignCenter,
                         QFontMetricsF(font).elidedText(_tile.label, Qt::ElideRight, label.width()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The chosen tile ignores clicks, so choosing the chosen value never reaches the owner.
        if (_selected || event->button() != Qt::LeftButton || !_onChanged) return;
        _onChanged(_tile.kind);
    }

  private:
    ShowcaseScreenModeTile _tile;
    bool _selected;
    std::function<void(ShowcaseScreenKind)> _onChanged;
    TessarynPalette _palette;
};

}  // namespace

ShowcaseScreenModeTiles::ShowcaseScreenModeTiles(ProviderContainer& providers,
                                                 std::vector<ShowcaseScreenModeTile> tiles, ShowcaseScreenKind selected,
                                                 std::function<void(ShowcaseScreenKind)> onChanged, int height,
                                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("showcase-screen-mode"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (ShowcaseScreenModeTile& tile : tiles) {
        // Must be worked out before the tile is moved into its widget on the next line.
        const bool isSelected = tile.kind == selected;
        auto* widget = new ModeTile(providers, std::move(tile), isSelected, onChanged);
        widget->setFixedHeight(height);
        // The layout makes this row the parent of the tile, which then owns it; _tiles only
        // borrows the pointers. The equal stretch of 1 shares the width evenly.
        row->addWidget(widget, 1);
        _tiles.push_back(widget);
    }
}

// Finds the tile by its object name, so this expression and the one in ModeTile's constructor must
// stay the same. Returns null for a kind that was not among the tiles given.
QWidget* ShowcaseScreenModeTiles::tile(ShowcaseScreenKind kind) const {
    for (QWidget* t : _tiles)
        if (t->objectName() == QStringLiteral("showcase-source-tile-") + showcaseScreenKindText(kind)) return t;
    return nullptr;
}

}  // namespace vd
