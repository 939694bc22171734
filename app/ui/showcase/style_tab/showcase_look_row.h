// The picker of the Showcase's built-in looks in the inspector's "Look" card: a tile per look,
// three to a row, the current look marked. A pick goes to the host, which applies it.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "services/showcase/library/showcase_look.h"
#include "ui/widgets/fitted_text.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class ProviderContainer;

// Tiles a third of the width less the two gaps of 8.
double showcaseLookTileWidth(double available);

class ShowcaseLookTile : public QWidget {
    Q_OBJECT
  public:
    ShowcaseLookTile(ProviderContainer& container, const ShowcaseLook& look, bool selected, std::function<void()> onTap,
                     QWidget* parent = nullptr);
    const ShowcaseLook& look() const { return _look; }
    bool selected() const { return _selected; }
    // The look's shipped picture, or a null image when the tile shows its placeholder.
    const QImage& preview() const { return _preview; }
    // The look's picture once it has been decoded.
    void setPreview(QImage preview);
    // The tile's width and the pixel size of its name, which the row gives all its tiles.
    void setTileWidth(int width, int namePixelSize);
    const FittedText& shownName() const { return _name; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QRectF nameBox() const;

    ProviderContainer& _container;
    const ShowcaseLook& _look;
    bool _selected;
    std::function<void()> _onTap;
    TessarynPalette _palette;
    QImage _preview;
    FittedText _name;
    bool _nameTooltip = false;
};

class ShowcaseLookRow : public QWidget {
    Q_OBJECT
  public:
    ShowcaseLookRow(ProviderContainer& container, std::optional<std::string> selectedId,
                    std::function<void(const ShowcaseLook&)> onPick, QWidget* parent = nullptr);
    void setSelectedId(std::optional<std::string> selectedId);
    const std::vector<ShowcaseLookTile*>& tiles() const { return _tiles; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void rebuild();
    void relayout();

    ProviderContainer& _container;
    std::optional<std::string> _selectedId;
    std::function<void(const ShowcaseLook&)> _onPick;
    std::vector<ShowcaseLookTile*> _tiles;
};

}  // namespace vd
