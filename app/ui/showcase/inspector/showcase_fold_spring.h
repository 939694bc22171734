// The fold row's drag: angles near shut or near fully open snap there, and the jump into or out
// of a snap runs as a 140 ms ease-out spring. The drag is one "Fold" step, recorded once the
// spring has landed.
#pragma once

#include "services/showcase/timeline/showcase_timeline.h"

#include <QPointer>
#include <QVariantAnimation>

#include <functional>
#include <optional>

namespace vd {

class ShowcaseInspectorEditRoad;
class ScrubInput;

class ShowcaseFoldSpring {
  public:
    static constexpr int kSpringMs = 140;

    explicit ShowcaseFoldSpring(ShowcaseInspectorEditRoad& road);

    void start();
    // `maxAngle`: the laptop lid's largest opening, else 180.
    void changed(double value, double maxAngle, bool snap);
    void end();
    // Lands a running spring at once (a new drag, the row going away).
    void land();

    bool springing() const { return _springing; }
    double shown() const { return _shown; }
    // The row that shows the written angle while the drag runs.
    void setShownIn(ScrubInput* input) { _input = input; }

  private:
    void write(double angle);
    void springTo(double angle);

    ShowcaseInspectorEditRoad& _road;
    QVariantAnimation _animation;
    QPointer<ScrubInput> _input;
    double _shown = 0;
    double _from = 0;
    double _to = 0;
    bool _springing = false;
    bool _snapped = false;
    bool _endPending = false;
};

}  // namespace vd
