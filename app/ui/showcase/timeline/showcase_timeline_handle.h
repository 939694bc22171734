// A control of the timeline that is not the lane itself: a key handle, a segment block or the
// end edge. It takes every pointer event that lands on it, tells a click from a horizontal drag
// and hands both, and secondary clicks, to its owner. Its look is a paint function.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vd {

struct ShowcaseTimelineHandleActions {
    std::function<void(Qt::KeyboardModifiers)> tap;
    // The pointer's global position and its x inside the control.
    std::function<void(QPoint, double)> secondaryTap;
    std::function<void(Qt::KeyboardModifiers)> dragStart;
    std::function<void(double)> dragUpdate;
    std::function<void()> dragEnd;
};

class ShowcaseTimelineHandle : public QWidget {
    Q_OBJECT
  public:
    using Paint = std::function<void(QPainter&, const QRectF&)>;

    ShowcaseTimelineHandle(const QString& id, Paint paint, ShowcaseTimelineHandleActions actions,
                           QWidget* parent = nullptr);
    // A rebuilt view hands an existing control its new look and actions, so a drag in progress
    // keeps its pointer.
    void reset(Paint paint, ShowcaseTimelineHandleActions actions);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Paint _paint;
    ShowcaseTimelineHandleActions _actions;
    bool _pressed = false;
    bool _dragging = false;
    double _pressX = 0;  // global
    double _lastX = 0;   // global
};

// A rounded grip centred in box: large 9 × 18 (radius 3), else 3.5 × 14 (radius 2); filled, or
// stroked 1.2 px wide when outlined.
void paintShowcaseGrip(QPainter& painter, const QRectF& box, const QColor& colour, bool large, bool outline);

// The easing's cubic curve from the bottom-left to the top-right of box, 1.5 px, round caps.
void paintShowcaseEasingGlyph(QPainter& painter, const QRectF& box, double x1, double y1, double x2, double y2,
                              const QColor& colour);

}  // namespace vd
