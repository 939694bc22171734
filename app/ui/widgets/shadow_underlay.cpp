/*
 * Paints a surface's shadow from a sibling widget that mirrors the surface. An event filter on the
 * surface leads changes of geometry, visibility, stacking and parent to follow(), which applies
 * them all again whichever one occurred. The widget reaches margin pixels past the surface on each
 * side, so painting starts from that offset.
 */
#include "ui/widgets/shadow_underlay.h"

#include "ui/widgets/backdrop_blur.h"
#include "ui/widgets/box_painting.h"

#include <QEvent>
#include <QPainter>

namespace vd {

ShadowUnderlay::ShadowUnderlay(QWidget* surface, std::vector<BoxShadow> shadows, double radius)
    : QWidget(surface->parentWidget()), _surface(surface), _shadows(std::move(shadows)), _radius(radius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    surface->installEventFilter(this);
    // The surface does not own its sibling, so their ends are tied here. Until the deferred
    // deletion runs, the QPointer _surface reads null, which follow() and paintEvent check.
    connect(surface, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

void ShadowUnderlay::setShadows(std::vector<BoxShadow> shadows) {
    if (shadows == _shadows) return;
    _shadows = std::move(shadows);
    update();
}

void ShadowUnderlay::setRadius(double radius) {
    if (radius == _radius) return;
    _radius = radius;
    update();
}

void ShadowUnderlay::setPresentation(double opacity, double scale, QPointF origin, QPointF shift) {
    if (opacity == _opacity && scale == _scale && origin == _origin && shift == _shift) return;
    _opacity = opacity;
    _scale = scale;
    _origin = origin;
    _shift = shift;
    update();
}

bool ShadowUnderlay::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        case QEvent::ParentChange:
            // The shadow lives beside its surface, so it goes along to the new parent.
            if (_surface && parentWidget() != _surface->parentWidget()) setParent(_surface->parentWidget());
            // setParent hides a widget, so follow() has to show it again and restack it.
            follow();
            break;
        default:
            break;
    }
    return false;
}

void ShadowUnderlay::follow() {
    if (!_surface) return;
    if (!parentWidget()) {
        hide();  // never a window of its own while the surface has no parent
        return;
    }
    // A surface at (200, 150) sized 300 x 100 gives an underlay at (104, 54) sized 492 x 292.
    setGeometry(_surface->geometry().adjusted(-margin, -margin, margin, margin));
    setVisible(_surface->isVisible());
    stackUnder(_surface);
}

void ShadowUnderlay::paintEvent(QPaintEvent*) {
    if (BackdropBlur::isGrabbing() || !_surface) return;
    QPainter painter(this);
    painter.setOpacity(_opacity);
    painter.translate(_shift);
    if (_scale != 1.0) {
        // _origin counts from the surface's corner, which lies margin pixels inside this widget.
        // Moving to the pivot, scaling and moving back leaves that point in place.
        const QPointF pivot = _origin + QPointF(margin, margin);
        painter.translate(pivot);
        painter.scale(_scale, _scale);
        painter.translate(-pivot);
    }
    paintBoxShadows(painter, QRectF(margin, margin, _surface->width(), _surface->height()), _radius, _shadows);
}

}  // namespace vd
