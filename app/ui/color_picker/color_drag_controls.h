// The colour picker's drag controls: the saturation-value rectangle, the hue bar and the
// opacity bar. They hold no value of their own: the owner passes it in and rebuilds them. A
// drag reports its start position as its first move; a click without movement reports nothing.
#pragma once

#include "core/graphics/hsv_color.h"
#include "core/theme/tessaryn_palette.h"

#include <QPointF>
#include <QWidget>

#include <functional>

namespace vd {

class ProviderContainer;

// The pan protocol shared by the three controls.
class ColorDragControl : public QWidget {
    Q_OBJECT
  public:
    std::function<void()> onChangeStart;
    std::function<void()> onChangeEnd;

  protected:
    using QWidget::QWidget;
    // Reports the value at a point in the control's own coordinates.
    virtual void updateAt(const QPointF& point) = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool _pressed = false;
    bool _dragging = false;
    QPointF _pressPoint;
};

class SaturationValueRect : public ColorDragControl {
    Q_OBJECT
  public:
    static constexpr int height = 140;
    explicit SaturationValueRect(HsvColor hsv, QWidget* parent = nullptr);
    void setHsv(const HsvColor& hsv);
    const HsvColor& hsv() const { return _hsv; }
    // The HSV colour a pointer at point gives: hue and alpha kept, the rest clamped to the box.
    HsvColor valueAt(const QPointF& point) const;

    std::function<void(const HsvColor&)> onChanged;

  protected:
    void updateAt(const QPointF& point) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    HsvColor _hsv;
};

class HueBar : public ColorDragControl {
    Q_OBJECT
  public:
    static constexpr int height = 14;
    explicit HueBar(double hue, QWidget* parent = nullptr);
    void setHue(double hue);

    std::function<void(double)> onChanged;

  protected:
    void updateAt(const QPointF& point) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    double _hue;
};

class OpacityBar : public ColorDragControl {
    Q_OBJECT
  public:
    static constexpr int height = 14;
    OpacityBar(ProviderContainer& container, uint32_t color, double opacity, QWidget* parent = nullptr);
    void setColor(uint32_t color, double opacity);

    std::function<void(double)> onChanged;

  protected:
    void updateAt(const QPointF& point) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    uint32_t _color;
    double _opacity;
    TessarynPalette _palette;
};

}  // namespace vd
