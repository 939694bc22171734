// A thin line dragged to resize the areas above and below it; thicker and coloured while
// hovered or dragged.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace vd {

// Reports steps, not totals, with down as positive: a press at 100 followed by moves to 103 and
// 101 gives 3, then -2. The owner adds them up and applies any limits.
class ResizableDivider : public QWidget {
    Q_OBJECT
  public:
    // hitExtent is the widget's full height and so the area that can be grabbed; the two
    // thicknesses affect only painting.
    ResizableDivider(std::function<void(double)> onDrag, std::function<void()> onDragEnd, QColor color,
                     QColor activeColor, QWidget* parent = nullptr, double hitExtent = 4, double thickness = 1,
                     double activeThickness = 2);
    bool isHovering() const { return _hovering; }
    bool isDragging() const { return _dragging; }

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::function<void(double)> _onDrag;
    std::function<void()> _onDragEnd;
    QColor _color;
    QColor _activeColor;
    double _thickness;
    double _activeThickness;
    bool _hovering = false;
    bool _dragging = false;
    // Global y of the latest press or drag move; meaningful only while _dragging is true.
    double _lastY = 0;
};

}  // namespace vd
