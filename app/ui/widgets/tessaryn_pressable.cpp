#include "ui/widgets/tessaryn_pressable.h"

#include "core/theme/app_theme_notifier.h"
#include "framework/widgets_binding/widget_binding.h"

#include <QEnterEvent>
#include <QMouseEvent>

namespace vd {

TessarynPressable::TessarynPressable(ProviderContainer& container, std::function<void()> onPressed, QWidget* parent)
    : QWidget(parent), _onPressed(std::move(onPressed)) {
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    _offsetAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&_offsetAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _offset = value.toDouble();
        update();
    });
    _spinner.setInterval(16);
    connect(&_spinner, &QTimer::timeout, this, [this] {
        _spinnerAngle = std::fmod(_spinnerAngle + 6.0, 360.0);
        update();
    });
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        _paletteChanging = true;
        stateChanged();
        _paletteChanging = false;
        update();
    });
    refresh();
}

void TessarynPressable::setOnPressed(std::function<void()> onPressed) {
    _onPressed = std::move(onPressed);
    refresh();
}

void TessarynPressable::setBusy(bool busy) {
    if (_busy == busy) return;
    _busy = busy;
    refresh();
}

void TessarynPressable::refresh() {
    setCursor(isActive() || _hoverAlwaysCounts ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (_busy && isVisible())
        _spinner.start();
    else
        _spinner.stop();
    setPressed(_pressed);
    stateChanged();
    update();
}

void TessarynPressable::setPressed(bool pressed) {
    const bool wasDown = _offsetAnimation.endValue().toDouble() > 0.5;
    _pressed = pressed;
    const bool isDown = down();
    if (wasDown == isDown && _offsetAnimation.endValue().isValid()) return;
    _offsetAnimation.stop();
    _offsetAnimation.setDuration(isDown ? 90 : 140);
    _offsetAnimation.setStartValue(_offset);
    _offsetAnimation.setEndValue(isDown ? 1.0 : 0.0);
    _offsetAnimation.start();
    stateChanged();
}

void TessarynPressable::enterEvent(QEnterEvent* event) {
    _hovered = true;
    stateChanged();
    update();
    QWidget::enterEvent(event);
}

void TessarynPressable::leaveEvent(QEvent* event) {
    _hovered = false;
    if (_pressed) setPressed(false);
    stateChanged();
    update();
    QWidget::leaveEvent(event);
}

void TessarynPressable::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isActive()) {
        event->ignore();
        return;
    }
    event->accept();
    if (_tracksPress) setPressed(true);
    update();
}

void TessarynPressable::mouseMoveEvent(QMouseEvent* event) {
    // Sliding off cancels the tap.
    if (_pressed && !rect().contains(event->position().toPoint())) setPressed(false);
    QWidget::mouseMoveEvent(event);
}

void TessarynPressable::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const bool inside = rect().contains(event->position().toPoint());
    const bool completed = _tracksPress ? _pressed && inside : inside;
    if (_pressed) setPressed(false);
    if (completed && isActive()) {
        const auto onPressed = _onPressed;  // the callback may replace or destroy this button
        onPressed();
    }
}

void TessarynPressable::hideEvent(QHideEvent* event) {
    _spinner.stop();
    QWidget::hideEvent(event);
}

}  // namespace vd
