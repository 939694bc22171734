/*
 * Keeps a shown value and a target apart, so that a fade redirected midway starts from what is on
 * screen. Both ways of changing the target stop the running animation first, and the owner is
 * checked before each repaint because it may be destroyed earlier.
 */
#include "ui/widgets/animated_value.h"

namespace vd {

AnimatedValue::AnimatedValue(QWidget* owner, double initial, QEasingCurve curve)
    : _owner(owner), _value(initial), _target(initial) {
    _animation.setEasingCurve(curve);
    QObject::connect(&_animation, &QVariantAnimation::valueChanged, &_animation, [this](const QVariant& value) {
        _value = value.toDouble();
        if (_owner) _owner->update();
    });
}

void AnimatedValue::animateTo(double target, int durationMs) {
    // Compares with the target, not the shown value, so repeated calls during a fade do not
    // restart it.
    if (target == _target) return;
    _target = target;
    _animation.stop();
    if (durationMs <= 0) {
        jumpTo(target);
        return;
    }
    _animation.setDuration(durationMs);
    _animation.setStartValue(_value);
    _animation.setEndValue(target);
    _animation.start();
}

void AnimatedValue::jumpTo(double target) {
    _animation.stop();
    _target = target;
    _value = target;
    if (_owner) _owner->update();
}

}  // namespace vd
