// A number that glides to each new target over a short animation, starting from where it is
// shown now, and repaints its owner on every frame. Colour fades and opacity fades run on it.
#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace vd {

class AnimatedValue {
  public:
    AnimatedValue(QWidget* owner, double initial, QEasingCurve curve = QEasingCurve::OutCubic);
    AnimatedValue(const AnimatedValue&) = delete;
    AnimatedValue& operator=(const AnimatedValue&) = delete;

    // Heads for target over durationMs; a target already headed for changes nothing.
    void animateTo(double target, int durationMs);
    void jumpTo(double target);
    double value() const { return _value; }
    double target() const { return _target; }
    bool isRunning() const { return _animation.state() == QAbstractAnimation::Running; }

  private:
    QPointer<QWidget> _owner;
    double _value;
    double _target;
    QVariantAnimation _animation;
};

}  // namespace vd
