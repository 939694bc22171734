// The small square that shows a fill in an inspector row and opens the colour picker in a
// popover beside it (or beside the row it names as anchor); and the studio's fill tile.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "core/fill/fill_style.h"
#include "ui/color_picker/advanced_color_picker.h"
#include "ui/widgets/tessaryn_popover.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace vd {

class ProviderContainer;
class PopoverCanvasPick;

// Where the popover opens for an anchor whose top-left corner is at anchorTopLeft in a window
// of height windowHeight: to the left of the anchor when there is room, else below it; moved
// up to stay inside the window's bottom but never above its top.
QPointF swatchPopoverOrigin(const QPointF& anchorTopLeft, double windowHeight);

// False inside a modal dialog, where the canvas below cannot be reached.
bool canPickFromCanvasHere(const QWidget* context);

class ColorSwatchButton : public QWidget {
    Q_OBJECT
  public:
    static constexpr int popoverWidth = 264;

    ColorSwatchButton(ProviderContainer& container, FillStyle fill, std::function<void(const FillStyle&)> onChanged,
                      std::function<void(const FillStyle&)> onChangeEnd = {}, QWidget* anchor = nullptr,
                      QWidget* parent = nullptr);
    ~ColorSwatchButton() override;

    void setFill(const FillStyle& fill);
    // The widget beside which the popover opens (the button itself when none).
    void setAnchor(QWidget* anchor) { _anchor = anchor; }
    const FillStyle& fill() const { return _fill; }
    void showColorPicker();

    TessarynPopoverController* popover() const;
    AdvancedColorPicker* picker() const { return _picker; }
    const std::shared_ptr<PopoverCanvasPick>& canvasPick() const { return _canvasPick; }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    ProviderContainer& _container;
    FillStyle _fill;
    std::function<void(const FillStyle&)> _onChanged;
    std::function<void(const FillStyle&)> _onChangeEnd;
    QPointer<QWidget> _anchor;
    QPointer<TessarynPopoverController> _popover;
    QPointer<AdvancedColorPicker> _picker;
    std::shared_ptr<PopoverCanvasPick> _canvasPick;
    TessarynPalette _palette;
};

// A clickable fill tile of the studio's swatch grids: rounded, clipped content, a 2 px accent
// border when selected, and a tooltip below.
class SwatchTile : public QWidget {
    Q_OBJECT
  public:
    SwatchTile(ProviderContainer& container, const QString& tooltip, TessarynPalette palette, double size,
               bool selected, std::function<void()> onTap, FillStyle fill, QWidget* parent = nullptr);
    bool selected() const { return _selected; }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    TessarynPalette _palette;
    bool _selected;
    std::function<void()> _onTap;
    FillStyle _fill;
};

}  // namespace vd
