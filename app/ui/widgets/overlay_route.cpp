/*
 * Shows one content widget centred over a barrier that fills the overlay target, and reports its
 * closing once. push builds the route, inserts it into the host, sizes it to the target and moves
 * the focus to it. Barrier presses and Escape lead to pop, as does any caller with a result; pop
 * gives the focus back, runs the callback and leaves the deletion to the event loop.
 */
#include "ui/widgets/overlay_route.h"

#include "ui/widgets/box_painting.h"
#include "ui/widgets/overlay_host.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vd {

OverlayRoute::OverlayRoute(QWidget* content, OverlayRouteOptions options,
                           std::function<void(std::optional<QVariant>)> onClosed)
    : _content(content), _options(options), _onClosed(std::move(onClosed)), _focusBefore(QApplication::focusWidget()) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    if (content) content->setParent(this);
}

void OverlayRoute::setContent(QWidget* content) {
    if (content == _content) return;
    delete _content;
    _content = content;
    if (!content) return;
    content->setParent(this);
    // Placed before it is shown, so it does not appear first at its old geometry.
    placeContent();
    content->show();
}

OverlayRoute* OverlayRoute::push(OverlayHost& host, QWidget* content, OverlayRouteOptions options,
                                 std::function<void(std::optional<QVariant>)> onClosed) {
    auto* route = new OverlayRoute(content, options, std::move(onClosed));
    host.insert(route, OverlayLayer::routes);
    // resized reports later changes only, so the current size is set by hand.
    route->setGeometry(host.target()->rect());
    connect(&host, &OverlayHost::resized, route, [route](QSize size) { route->setGeometry(QRect(QPoint(), size)); });
    // Qt holds back resize events for widgets that are not visible yet, so the content is placed
    // without waiting for one.
    route->placeContent();
    if (content) content->show();
    route->setFocus(Qt::OtherFocusReason);
    return route;
}

OverlayRoute* OverlayRoute::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* route = qobject_cast<OverlayRoute*>(const_cast<QWidget*>(w))) return route;
    return nullptr;
}

void OverlayRoute::pop(std::optional<QVariant> result) {
    if (_closed) return;
    // Set before the focus change and the callback, since either may run code that calls pop
    // again.
    _closed = true;
    hide();
    if (_focusBefore) _focusBefore->setFocus(Qt::OtherFocusReason);
    auto onClosed = std::move(_onClosed);
    // pop is often called from the route's own event handlers, so the object must outlive this
    // call.
    deleteLater();
    if (onClosed) onClosed(std::move(result));
}

void OverlayRoute::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), argbColor(_options.barrierColor));
}

void OverlayRoute::mousePressEvent(QMouseEvent* event) {
    // Presses on the content never reach here unless the content ignores them; only the barrier
    // itself dismisses.
    event->accept();
    if (!_content) {
        if (_options.barrierDismissible) pop();
        return;
    }
    // Content may keep a transparent margin (for its shadow) that belongs to the barrier.
    const int margin = _content->property(kBarrierMarginProperty).toInt();
    const QRect card = _content->geometry().adjusted(margin, margin, -margin, -margin);
    if (_options.barrierDismissible && !card.contains(event->position().toPoint())) pop();
}

void OverlayRoute::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Accepted even when the route is not dismissible, so Escape does not travel on to the
        // widgets below.
        event->accept();
        if (_options.barrierDismissible) pop();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OverlayRoute::resizeEvent(QResizeEvent*) {
    placeContent();
}

void OverlayRoute::placeContent() {
    // Centred, as wide as it asks, and never taller than the space it has.
    if (!_content) return;
    const QSize hint = _content->sizeHint().expandedTo(_content->minimumSizeHint());
    const int w = std::min(hint.width(), width());
    // The height is asked for the width already limited, because wrapped text grows taller when
    // narrowed. A hint of 500 by 300 without height-for-width, in a route of 400 by 360, becomes
    // 400 by 300 at (0, 30).
    const int wanted = _content->hasHeightForWidth() ? _content->heightForWidth(w) : hint.height();
    const int h = std::min(wanted, height());
    _content->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

}  // namespace vd
