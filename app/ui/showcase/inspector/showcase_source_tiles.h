// A row of equally wide choice tiles with a glyph and a short label, for choices better shown
// than listed (the screen source's modes, the camera's orbit anchor), and the small phone drawing
// that marks on each anchor tile the point the camera turns about.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "services/showcase/timeline/showcase_anchor.h"
#include "ui/widgets/animated_value.h"

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace vd {

class ProviderContainer;

// Draws a tile's glyph in the given colour, centred in the box.
using ShowcaseTileGlyph = std::function<void(QPainter&, const QRectF&, const QColor&)>;

struct ShowcaseSourceTileOptions {
    QString key;  // the text form of the tile's value: "ShowcaseAnchor.iconDock"
    QString label;
    std::optional<char32_t> icon{};
    ShowcaseTileGlyph glyph{};  // wins over the icon
    QString tooltip{};
    QSizeF glyphSize{28, 46};  // the box the glyph is drawn in
};

class ShowcaseSourceTileView;

// The untyped row: selection and change by index; -1 selects nothing.
class ShowcaseSourceTileRow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kGap = 8;

    ShowcaseSourceTileRow(ProviderContainer& providers, double height, std::vector<ShowcaseSourceTileOptions> tiles,
                          int selected, std::function<void(int)> onChanged, QWidget* parent = nullptr);
    ShowcaseSourceTileView* tile(int index) const;
    int count() const { return static_cast<int>(_tiles.size()); }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::vector<ShowcaseSourceTileView*> _tiles;
};

class ShowcaseSourceTileView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kAnimationMs = 140;

    ShowcaseSourceTileView(ProviderContainer& providers, ShowcaseSourceTileOptions options, bool selected,
                           std::function<void()> onTap, QWidget* parent = nullptr);
    bool selected() const { return _selected; }
    // What a click does: nothing on the selected tile.
    void tap();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    ShowcaseSourceTileOptions _options;
    bool _selected;
    std::function<void()> _onTap;
    TessarynPalette _palette;
    AnimatedValue _look{this, 0.0};
};

// A typed value for each tile: `textOf(value)` names the tile's key.
template <typename T>
struct ShowcaseSourceTile {
    T value;
    QString label;
    std::optional<char32_t> icon{};
    ShowcaseTileGlyph glyph{};
    QString tooltip{};
    QSizeF glyphSize{28, 46};
};

template <typename T>
ShowcaseSourceTileRow* makeShowcaseSourceTiles(ProviderContainer& providers, double height,
                                               const std::vector<ShowcaseSourceTile<T>>& tiles,
                                               const std::optional<T>& selected,
                                               const std::function<QString(const T&)>& textOf,
                                               std::function<void(const T&)> onChanged) {
    std::vector<ShowcaseSourceTileOptions> options;
    int chosen = -1;
    std::vector<T> values;
    for (size_t i = 0; i < tiles.size(); ++i) {
        options.push_back({textOf(tiles[i].value), tiles[i].label, tiles[i].icon, tiles[i].glyph, tiles[i].tooltip,
                           tiles[i].glyphSize});
        values.push_back(tiles[i].value);
        if (selected && tiles[i].value == *selected) chosen = static_cast<int>(i);
    }
    return new ShowcaseSourceTileRow(providers, height, std::move(options), chosen,
                                     [values, onChanged = std::move(onChanged)](int index) {
                                         if (onChanged) onChanged(values.at(static_cast<size_t>(index)));
                                     });
}

// "ShowcaseAnchor.deviceCenter".
QString showcaseAnchorText(ShowcaseAnchor anchor);

// Where the anchor's ring sits in a glyph box of w × h (28 × 46 as built).
QPointF showcaseAnchorMarker(ShowcaseAnchor anchor, double w, double h);
void paintShowcaseAnchor(QPainter& painter, const QRectF& box, ShowcaseAnchor anchor, const QColor& colour,
                         const QColor& dim);

class ShowcaseAnchorGlyph : public QWidget {
    Q_OBJECT
  public:
    ShowcaseAnchorGlyph(ShowcaseAnchor anchor, QColor colour, QColor dim, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ShowcaseAnchor _anchor;
    QColor _colour;
    QColor _dim;
};

}  // namespace vd
