// A shown value (a colour, a box decoration) that fades to each new target over a short
// animation, from whatever is on screen at that moment.
#pragma once

#include "ui/widgets/animated_value.h"
#include "ui/widgets/decoration_lerp.h"

namespace vd {

template <typename T>
class Fade {
  public:
    Fade(QWidget* owner, T initial) : _from(initial), _to(std::move(initial)), _t(owner, 1.0) {}

    // Fades to `to` over durationMs; the target already set changes nothing.
    void setTarget(const T& to, int durationMs) {
        if (to == _to) return;
        _from = shown();
        _to = to;
        _t.jumpTo(0.0);
        _t.animateTo(1.0, durationMs);
    }
    void jump(const T& to) {
        _from = to;
        _to = to;
        _t.jumpTo(1.0);
    }
    T shown() const { return lerpValue(_from, _to, _t.value()); }
    const T& target() const { return _to; }
    bool isRunning() const { return _t.isRunning(); }

  private:
    T _from;
    T _to;
    AnimatedValue _t;
};

}  // namespace vd
