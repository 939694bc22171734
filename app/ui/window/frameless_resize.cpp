/*
 * Turns the border of a frameless window into resize handles through an event filter. Mouse moves
 * and presses on the window's widgets are mapped to window coordinates, edgesAt turns the point
 * into edges, and those edges pick the cursor or start the system resize.
 */
#include "ui/window/frameless_resize.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

namespace vd {

FramelessResize* FramelessResize::install(QWidget* window) {
    auto* filter = new FramelessResize(window);
    // The filter sits on the application because one on the window alone would not see mouse
    // events delivered to its child widgets.
    qApp->installEventFilter(filter);
    return filter;
}

FramelessResize::FramelessResize(QWidget* window) : QObject(window), _window(window) {}

Qt::Edges FramelessResize::edgesAt(const QPoint& pos) const {
    Qt::Edges edges;
    if (!_window || _window->isMaximized() || _window->isFullScreen()) return edges;
    // In a window 200 wide, x from 0 to 4 is the left band and 195 to 199 the right; a corner
    // collects two edges.
    if (pos.x() < band) edges |= Qt::LeftEdge;
    if (pos.x() >= _window->width() - band) edges |= Qt::RightEdge;
    if (pos.y() < band) edges |= Qt::TopEdge;
    if (pos.y() >= _window->height() - band) edges |= Qt::BottomEdge;
    return edges;
}

namespace {

Qt::CursorShape cursorFor(Qt::Edges edges) {
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool falling =
            (edges & Qt::LeftEdge && edges & Qt::TopEdge) || (edges & Qt::RightEdge && edges & Qt::BottomEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

}  // namespace

bool FramelessResize::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!_window || !widget || widget->window() != _window) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = _window->mapFromGlobal(mouse->globalPosition().toPoint());
    const Qt::Edges edges = edgesAt(pos);
    if (type == QEvent::MouseMove && mouse->buttons() == Qt::NoButton) {
        if (edges) {
            _window->setCursor(cursorFor(edges));
            _cursorSet = true;
        } else if (_cursorSet) {
            _window->unsetCursor();
            _cursorSet = false;
        }
        // Moves pass on even over the band, so the widget beneath still gets them; a press is
        // swallowed only when startSystemResize reports success.
        return false;
    }
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && edges && _window->windowHandle())
        return _window->windowHandle()->startSystemResize(edges);
    return false;
}

}  // namespace vd
