// The picker's small swatches and the two lists made of them: the recent colours and the
// preset palette.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "core/fill/fill_style.h"
#include "core/fill/gradient_fill.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace vd {

class ProviderContainer;
class PaletteGlyph;

// A square of the fill with a rounded border: 2 px of the accent when selected, else 1 px of
// the palette border. A release on it calls onTap; a press held 500 ms calls onLongPress.
class FillSwatch : public QWidget {
    Q_OBJECT
  public:
    FillSwatch(ProviderContainer& container, FillStyle fill, bool selected, int size, double radius,
               std::function<void()> onTap, QWidget* parent = nullptr);
    const FillStyle& fill() const { return _fill; }
    bool selected() const { return _selected; }
    // The stops painted left to right in their stored order, whatever the gradient's type.
    void setStoredOrderStrip(bool strip) { _storedOrderStrip = strip; }
    void setSelectedBorderWidth(double width) { _selectedBorder = width; }

    std::function<void()> onLongPress;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    FillStyle _fill;
    bool _selected;
    double _radius;
    double _selectedBorder = 2;
    bool _storedOrderStrip = false;
    bool _longPressed = false;
    QTimer* _longPress = nullptr;
    std::function<void()> _onTap;
    TessarynPalette _palette;
};

// Fixed-size children placed left to right in rows that wrap at a known width (the picker's
// columns all have one), so the height is fixed as soon as the children are added.
class SwatchWrap : public QWidget {
    Q_OBJECT
  public:
    SwatchWrap(int spacing, int runSpacing, int wrapWidth = 240, QWidget* parent = nullptr);
    void add(QWidget* child);
    const std::vector<QWidget*>& items() const { return _items; }
    int heightForWrap(int width) const;

  private:
    int _spacing;
    int _runSpacing;
    int _wrapWidth;
    std::vector<QWidget*> _items;
};

// The recent fills, newest first: solid ones always, gradients only when onGradient is given.
// Takes no space when nothing is left to show.
class RecentColors : public QWidget {
    Q_OBJECT
  public:
    RecentColors(ProviderContainer& container, uint32_t currentColor, std::function<void(uint32_t)> onColor,
                 std::function<void(const GradientFill&)> onGradient, QWidget* parent = nullptr);
    void setCurrentColor(uint32_t color);
    std::vector<FillSwatch*> swatches() const;

  private:
    void rebuild(const std::vector<FillStyle>& fills);

    ProviderContainer& _container;
    uint32_t _currentColor;
    std::function<void(uint32_t)> _onColor;
    std::function<void(const GradientFill&)> _onGradient;
    std::vector<FillStyle> _fills;
    QWidget* _body = nullptr;
};

class PresetPalette : public QWidget {
    Q_OBJECT
  public:
    PresetPalette(ProviderContainer& container, bool expanded, uint32_t currentColor, std::function<void()> onToggle,
                  std::function<void(uint32_t)> onSelect, QWidget* parent = nullptr);
    void setExpanded(bool expanded);
    void setCurrentColor(uint32_t color);
    std::vector<FillSwatch*> swatches() const;
    QWidget* headerLabel() const { return _label; }

  private:
    void rebuildSwatches();

    ProviderContainer& _container;
    bool _expanded;
    uint32_t _currentColor;
    std::function<void(uint32_t)> _onSelect;
    QWidget* _label;
    PaletteGlyph* _caret;
    QWidget* _gap;
    SwatchWrap* _grid;
};

}  // namespace vd
