/*
 * Turns raw mouse events into tap, secondary tap and horizontal drag callbacks, and leaves the
 * look to a paint function. A left press only arms the control; travel of 3 px makes it a drag,
 * and the release then reports either the drag's end or a tap. Positions are kept in global
 * coordinates, so the owner may move the control under the pointer during a drag without
 * disturbing the deltas.
 */
#include "ui/showcase/timeline/showcase_timeline_handle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vd {
namespace {

// Travel before a press turns into a drag.
constexpr double kDragSlop = 3.0;

}  // namespace

ShowcaseTimelineHandle::ShowcaseTimelineHandle(const QString& id, Paint paint, ShowcaseTimelineHandleActions actions,
                                               QWidget* parent)
    : QWidget(parent), _paint(std::move(paint)), _actions(std::move(actions)) {
    setObjectName(id);
    setAttribute(Qt::WA_NoMousePropagation);
}

// Press state and positions are left alone here, so the next move event continues the same gesture
// with the new callbacks.
void ShowcaseTimelineHandle::reset(Paint paint, ShowcaseTimelineHandleActions actions) {
    _paint = std::move(paint);
    _actions = std::move(actions);
    update();
}

void ShowcaseTimelineHandle::paintEvent(QPaintEvent*) {
    if (!_paint) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    _paint(painter, QRectF(rect()));
}

void ShowcaseTimelineHandle::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::RightButton) {
        if (_actions.secondaryTap) _actions.secondaryTap(event->globalPosition().toPoint(), event->position().x());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    _pressed = true;
    _dragging = false;
    _pressX = _lastX = event->globalPosition().x();
}

void ShowcaseTimelineHandle::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!_pressed) return;
    const double x = event->globalPosition().x();
    if (!_dragging) {
        // After a press at 100, a move to 102 reports nothing; a move to 104 starts the drag, and
        // its first update carries the full 4 px.
        if (std::abs(x - _pressX) < kDragSlop) return;
        _dragging = true;
        if (_actions.dragStart) _actions.dragStart(event->modifiers());
        // Horizontal drags start at the pointer-down position.
        _lastX = _pressX;
    }
    const double dx = x - _lastX;
    _lastX = x;
    // A purely vertical move gives dx 0 and is not reported.
    if (_actions.dragUpdate && dx != 0) _actions.dragUpdate(dx);
}

void ShowcaseTimelineHandle::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Releasing another button while the left one is held does not end the gesture.
    if (!_pressed || event->button() != Qt::LeftButton) return;
    _pressed = false;
    // The owner may rebuild its controls (and delete this one) in any of these calls.
    QPointer<ShowcaseTimelineHandle> self(this);
    if (_dragging) {
        _dragging = false;
        if (_actions.dragEnd) _actions.dragEnd();
    } else if (_actions.tap) {
        _actions.tap(event->modifiers());
    }
    static_cast<void>(self);
}

void paintShowcaseGrip(QPainter& painter, const QRectF& box, const QColor& colour, bool large, bool outline) {
    const QSizeF size = large ? QSizeF(9, 18) : QSizeF(3.5, 14);
    const double radius = large ? 3 : 2;
    const QRectF grip(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    if (outline) {
        painter.setPen(QPen(colour, 1.2));
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
    }
    painter.drawRoundedRect(grip, radius, radius);
}

void paintShowcaseEasingGlyph(QPainter& painter, const QRectF& box, double x1, double y1, double x2, double y2,
                              const QColor& colour) {
    const double w = box.width();
    const double h = box.height();
    // Easing values grow upwards but widget y grows downwards, hence h - y * h: in a box 11 px
    // high, y1 = 0.5 lies 5.5 px below the top. Control values outside 0 to 1 place control points
    // outside the box.
    QPainterPath curve(box.topLeft() + QPointF(0, h));
    curve.cubicTo(box.topLeft() + QPointF(x1 * w, h - y1 * h), box.topLeft() + QPointF(x2 * w, h - y2 * h),
                  box.topLeft() + QPointF(w, 0));
    QPen pen(colour, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
}

}  // namespace vd
