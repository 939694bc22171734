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
    connect(surface, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

void ShadowUnderlay::setShadows(std::vector<BoxShadow> shadows) {
    _shadows = std::move(shadows);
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
        default:
            break;
    }
    return false;
}

void ShadowUnderlay::follow() {
    if (!_surface) return;
    setGeometry(_surface->geometry().adjusted(-margin, -margin, margin, margin));
    setVisible(_surface->isVisible());
    stackUnder(_surface);
}

void ShadowUnderlay::paintEvent(QPaintEvent*) {
    if (BackdropBlur::isGrabbing() || !_surface) return;
    QPainter painter(this);
    paintBoxShadows(painter, QRectF(margin, margin, _surface->width(), _surface->height()), _radius, _shadows);
}

}  // namespace vd
