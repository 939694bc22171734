/*
 * Turns vertical drags into a stream of distances for the owner, which does the actual resizing. A
 * left press starts the drag, each move reports the distance since the previous one, and the left
 * release ends it. The hover and drag flags choose the line's look.
 */
#include "ui/widgets/resizable_divider.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vd {

ResizableDivider::ResizableDivider(std::function<void(double)> onDrag, std::function<void()> onDragEnd, QColor color,
                                   QColor activeColor, QWidget* parent, double hitExtent, double thickness,
                                   double activeThickness)
    : QWidget(parent),
      _onDrag(std::move(onDrag)),
      _onDragEnd(std::move(onDragEnd)),
      _color(color),
      _activeColor(activeColor),
      _thickness(thickness),
      _activeThickness(activeThickness) {
    setFixedHeight(int(std::ceil(hitExtent)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::SizeVerCursor);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ResizableDivider::enterEvent(QEnterEvent*) {
    _hovering = true;
    update();
}

void ResizableDivider::leaveEvent(QEvent*) {
    _hovering = false;
    update();
}

void ResizableDivider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    _dragging = true;
    // Global coordinates are needed because resizing can move the divider itself, which would
    // shift a local y under a still pointer.
    _lastY = event->globalPosition().y();
    update();
}

void ResizableDivider::mouseMoveEvent(QMouseEvent* event) {
    if (!_dragging) return;
    const double y = event->globalPosition().y();
    const double delta = y - _lastY;
    _lastY = y;
    if (delta != 0 && _onDrag) _onDrag(delta);
}

void ResizableDivider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !_dragging) return;
    _dragging = false;
    update();
    // Called last, so isDragging is already false inside the callback.
    if (_onDragEnd) _onDragEnd();
}

void ResizableDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool active = _hovering || _dragging;
    const double thickness = active ? _activeThickness : _thickness;
    // Centres the line: a thickness of 1 in a height of 4 starts at 1.5.
    painter.fillRect(QRectF(0, (height() - thickness) / 2, width(), thickness), active ? _activeColor : _color);
}

}  // namespace vd
