/*
 * Draws and lays out a row of equally wide, tappable tiles for choosing one source, plus the small
 * device picture that shows where an anchor sits. The row builds one view per option and gives it
 * a callback that reports its index; a tap on an unselected tile travels through that callback to
 * the row's owner. Painting blends between an idle and a selected look. The anchor picture and its
 * marker position share one geometry, so the ring lands on the icon it points at.
 */
#include "ui/showcase/inspector/showcase_source_tiles.h"

#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/canvas/to_qcolor.h"
#include "framework/providers/provider_container.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vd {

ShowcaseSourceTileRow::ShowcaseSourceTileRow(ProviderContainer& providers, double height,
                                             std::vector<ShowcaseSourceTileOptions> tiles, int selected,
                                             std::function<void(int)> onChanged, QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(static_cast<int>(std::ceil(height)));
    // The tiles share one callback instead of each holding a copy. It may be empty, in which case
    // taps are dropped.
    auto shared = std::make_shared<std::function<void(int)>>(std::move(onChanged));
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int index = static_cast<int>(i);
        // Passing the row as parent makes it the owner of the tiles. A selected index outside the
        // list simply leaves them all unselected.
        _tiles.push_back(new ShowcaseSourceTileView(
            providers, std::move(tiles[i]), index == selected,
            [shared, index] {
                if (*shared) (*shared)(index);
            },
            this));
    }
}

ShowcaseSourceTileView* ShowcaseSourceTileRow::tile(int index) const {
    // Out-of-range indexes, negative ones included, give null, so callers have to check the
    // result.
    return index >= 0 && index < count() ? _tiles[static_cast<size_t>(index)] : nullptr;
}

void ShowcaseSourceTileRow::resizeEvent(QResizeEvent*) {
    const int n = count();
    // Also keeps the division below from running with no tiles.
    if (n == 0) return;
    const double w = (width() - kGap * (n - 1.0)) / n;
    for (int i = 0; i < n; ++i) {
        const double x = i * (w + kGap);
        // Both edges are rounded and the width is their difference, so rounding errors do not add
        // up and the last tile ends at the row's edge. With a gap of 8, three tiles in 101 px are
        // 28.33 wide: they start at 0, 36 and 73 and get widths 28, 29 and 28.
        _tiles[static_cast<size_t>(i)]->setGeometry(
            QRect(static_cast<int>(std::round(x)), 0, static_cast<int>(std::round(x + w) - std::round(x)), height()));
    }
}

ShowcaseSourceTileView::ShowcaseSourceTileView(ProviderContainer& providers, ShowcaseSourceTileOptions options,
                                               bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      _options(std::move(options)),
      _selected(selected),
      _onTap(std::move(onTap)),
      _palette(providers.read(tessarynPaletteProvider)) {
    setObjectName(QStringLiteral("showcase-source-tile-") + _options.key);
    setCursor(selected ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // The look starts at its end value, so a new tile appears finished; paintEvent uses it as the
    // blend, 0 for idle and 1 for selected.
    _look.jumpTo(selected ? 1.0 : 0.0);
    if (!_options.tooltip.isEmpty())
        new TessarynTooltip(this, providers, _options.tooltip, std::nullopt, TooltipPlacement::bottom);
}

void ShowcaseSourceTileView::tap() {
    // A tap on the selected tile reports nothing, which fits its plain arrow cursor.
    if (_selected || !_onTap) return;
    _onTap();
}

void ShowcaseSourceTileView::mouseReleaseEvent(QMouseEvent* event) {
    // The release has to fall inside the tile, so pressing and then dragging off cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
}

namespace {

// Blends linearly per channel, alpha included: t = 0 gives a and t = 1 gives b. Halfway from an
// opaque colour to the 0.14 accent wash, alpha is 0.57.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

}  // namespace

void ShowcaseSourceTileView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = _look.value();
    const QColor accent = toQColor(_palette.accent);
    QColor accentWash = accent;
    accentWash.setAlphaF(0.14f);
    const QColor background = mix(toQColor(TessarynDesignTokens::inputBackgroundOf(_palette)), accentWash, t);
    // The inset is half of the 1.5 px selected border, so the stroke centred on this outline stays
    // within the widget.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath outline;
    outline.addRoundedRect(box, 10, 10);
    painter.fillPath(outline, background);

    const QColor ink = mix(toQColor(_palette.textMuted), accent, t);
    QFont font = this->font();
    font.setPixelSize(11);
    font.setWeight(_selected ? QFont::DemiBold : QFont::Normal);
    // Measured after size and weight are set, because the bolder selected text is wider and has to
    // be elided by its own width.
    const QFontMetricsF metrics(font);
    const QSizeF glyphSize = _options.glyph ? _options.glyphSize : QSizeF(20, 20);
    // Glyph, a 6 px gap and one text line are centred as a block: a 20 px glyph and 14 px text in
    // a 62 px tile make 40 and start at 11.
    const double total = glyphSize.height() + 6 + metrics.height();
    const double top = (height() - total) / 2;
    const QRectF glyphBox(QPointF((width() - glyphSize.width()) / 2, top), glyphSize);
    painter.save();
    // The clip holds glyph and label inside the rounded corners. It is lifted again before the
    // border is drawn, since it would cut off the outer half of that stroke.
    painter.setClipPath(outline);
    // A custom glyph painter wins over an icon. With neither, the space stays blank and the label
    // keeps its place.
    if (_options.glyph)
        _options.glyph(painter, glyphBox, ink);
    else if (_options.icon)
        paintGlyph(painter, glyphBox, *_options.icon, 20, ink);
    painter.setFont(font);
    painter.setPen(_selected ? toQColor(_palette.textPrimary) : toQColor(_palette.textMuted));
    const QRectF textBox(4, glyphBox.bottom() + 6, width() - 8, metrics.height());
    painter.drawText(textBox, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(_options.label, Qt::ElideRight, textBox.width()));
    painter.restore();

    painter.setPen(_selected ? QPen(accent, 1.5) : QPen(toQColor(_palette.border), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

QString showcaseAnchorText(ShowcaseAnchor anchor) {
    switch (anchor) {
        case ShowcaseAnchor::iconDock:
            return QStringLiteral("ShowcaseAnchor.iconDock");
        case ShowcaseAnchor::iconGrid:
            return QStringLiteral("ShowcaseAnchor.iconGrid");
        case ShowcaseAnchor::deviceCenter:
            return QStringLiteral("ShowcaseAnchor.deviceCenter");
        case ShowcaseAnchor::deviceScreen:
            return QStringLiteral("ShowcaseAnchor.deviceScreen");
    }
    // Reached just for a value outside the named anchors, which gives an empty text.
    return {};
}

namespace {

struct AnchorGeometry {
    QRectF body;
    QRectF screen;
    double gap = 0;
};

// Everything is derived from the box: at 28 by 46, the body is 26 by 44, the screen 21 by 39, and
// the gap (21 - 12.6) / 4 = 2.1. The 12.6 is three tiles of 4.2, with a gap before, between and
// after them.
AnchorGeometry anchorGeometry(const QRectF& box) {
    AnchorGeometry g;
    g.body = box.adjusted(1, 1, -1, -1);
    g.screen = g.body.adjusted(2.5, 2.5, -2.5, -2.5);
    g.gap = (g.screen.width() - 12.6) / 4;
    return g;
}

// The 12.6 in anchorGeometry and the offsets in showcaseAnchorMarker are worked out from this
// size, so they have to change with it.
constexpr double kTile = 4.2;

}  // namespace

QPointF showcaseAnchorMarker(ShowcaseAnchor anchor, double w, double h) {
    const AnchorGeometry g = anchorGeometry(QRectF(0, 0, w, h));
    switch (anchor) {
        case ShowcaseAnchor::iconGrid:
            return {g.screen.left() + g.gap + 2.1, g.screen.top() + 7.1};
        case ShowcaseAnchor::iconDock:
            return {g.screen.left() + g.gap + 2.1, g.screen.bottom() - 4.9};
        default:
            return g.body.center();
    }
}

void paintShowcaseAnchor(QPainter& painter, const QRectF& box, ShowcaseAnchor anchor, const QColor& colour,
                         const QColor& dim) {
    const AnchorGeometry g = anchorGeometry(box);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Painted first so that the tiles, outline and marker lie on top of the wash.
    if (anchor == ShowcaseAnchor::deviceScreen) {
        QColor wash = colour;
        wash.setAlphaF(0.28f);
        painter.setBrush(wash);
        painter.drawRoundedRect(g.screen, 4, 4);
    }
    QColor faint = dim;
    faint.setAlphaF(0.35f);
    const auto tile = [&](double x, double y, bool highlighted) {
        QRectF r(x, y, kTile, kTile);
        // Grows by 0.8 on each side, which keeps the centre where the marker ring is drawn.
        if (highlighted) r.adjust(-0.8, -0.8, 0.8, 0.8);
        painter.setBrush(highlighted ? colour : faint);
        painter.drawRoundedRect(r, 1.2, 1.2);
    };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            tile(g.screen.left() + g.gap + j * (g.gap + kTile), g.screen.top() + 5 + 7.2 * i,
                 anchor == ShowcaseAnchor::iconGrid && i == 0 && j == 0);
    for (int j = 0; j < 3; ++j)
        tile(g.screen.left() + g.gap + j * (g.gap + kTile), g.screen.bottom() - 7,
             anchor == ShowcaseAnchor::iconDock && j == 0);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 1.3));
    painter.drawRoundedRect(g.body, 6, 6);
    // The marker is computed for a box at the origin, so the real corner is added back here.
    const QPointF c = showcaseAnchorMarker(anchor, box.width(), box.height()) + box.topLeft();
    painter.setPen(QPen(colour, 1.2));
    painter.drawEllipse(c, 4.6, 4.6);
    if (anchor == ShowcaseAnchor::deviceCenter) {
        painter.drawLine(QPointF(c.x() - 8, c.y()), QPointF(c.x() + 8, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - 8), QPointF(c.x(), c.y() + 8));
    }
    if (anchor == ShowcaseAnchor::deviceCenter || anchor == ShowcaseAnchor::deviceScreen) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(c, 1.4, 1.4);
    }
    painter.restore();
}

ShowcaseAnchorGlyph::ShowcaseAnchorGlyph(ShowcaseAnchor anchor, QColor colour, QColor dim, QWidget* parent)
    : QWidget(parent), _anchor(anchor), _colour(std::move(colour)), _dim(std::move(dim)) {
    // The size the picture's fixed pixel offsets are laid out for; at 28 by 46 the three grid rows
    // and the dock row do not overlap.
    setFixedSize(28, 46);
}

void ShowcaseAnchorGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintShowcaseAnchor(painter, QRectF(rect()), _anchor, _colour, _dim);
}

}  // namespace vd
