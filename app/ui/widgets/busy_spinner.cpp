/*
 * Advances an angle on a timer and repaints with it. Show and hide events start and stop the
 * timer, and the angle survives hiding, so the turn resumes where it stopped.
 */
#include "ui/widgets/busy_spinner.h"

#include "ui/widgets/icon_glyph.h"

#include <QPainter>

namespace vd {

BusySpinner::BusySpinner(int diameter, QColor color, QWidget* parent) : QWidget(parent), _color(color) {
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _timer.setInterval(16);
    QObject::connect(&_timer, &QTimer::timeout, this, [this] {
        // Six degrees every 16 ms make a full turn in 60 ticks, about one second.
        _angle = std::fmod(_angle + 6, 360);
        update();
    });
}

void BusySpinner::setColor(QColor color) {
    _color = color;
    update();
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 1 is half the stroke, which keeps the ring inside the widget.
    paintSpinner(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 2, _color, _angle);
}

// Turns only while shown, so a hidden spinner costs nothing.
void BusySpinner::showEvent(QShowEvent*) {
    _timer.start();
}
void BusySpinner::hideEvent(QHideEvent*) {
    _timer.stop();
}

}  // namespace vd
