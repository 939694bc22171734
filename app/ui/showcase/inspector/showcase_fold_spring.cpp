/*
 * Turns the moves of a fold drag into angles written to the fold track, with an animated jump
 * whenever the drag enters or leaves a snap. The calls come as `start`, `changed` and `end`; an
 * `end` during a jump only sets `_endPending`, and `land` then closes the step.
 */
#include "ui/showcase/inspector/showcase_fold_spring.h"

#include "state/showcase/ui_prefs/showcase_panel_layout.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/inspector/showcase_inspector_edit_road.h"
#include "ui/widgets/scrub_input.h"

namespace vd {

ShowcaseFoldSpring::ShowcaseFoldSpring(ShowcaseInspectorEditRoad& road) : _road(road) {
    _animation.setDuration(kSpringMs);
    _animation.setStartValue(0.0);
    _animation.setEndValue(1.0);
    _animation.setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(&_animation, &QVariantAnimation::valueChanged, [this](const QVariant& value) {
        // Ticks outside a running spring are ignored, so they cannot overwrite a landed angle.
        if (_springing) write(_from + (_to - _from) * value.toDouble());
    });
    QObject::connect(&_animation, &QVariantAnimation::finished, [this] { land(); });
}

void ShowcaseFoldSpring::write(double angle) {
    _shown = angle;
    if (const std::optional<ShowcaseTimeline> current = _road.current())
        _road.change(_road.writeTrack(*current, ShowcaseTrackId::fold, ShowcaseFoldKey{angle}), "Fold");
    if (_input) _input->setValue(angle);
}

void ShowcaseFoldSpring::springTo(double angle) {
    _from = _shown;
    _to = angle;
    _springing = true;
    _animation.stop();
    _animation.start();
}

void ShowcaseFoldSpring::start() {
    // A spring left from the previous drag lands first, so its pending end is recorded before the
    // new step starts.
    land();
    _road.start();
    const std::optional<ShowcaseTimeline> current = _road.current();
    _shown = current ? _road.foldAngleAt(*current, static_cast<double>(_road.at())) : 180.0;
    _snapped = false;
}

void ShowcaseFoldSpring::changed(double value, double maxAngle, bool snap) {
    const double result = snap ? showcaseSnapFoldAngle(value, maxAngle) : value;
    const bool snapped = result != value;
    if (snapped != _snapped) {
        _snapped = snapped;
        springTo(result);
    } else if (_springing) {
        // The running spring is only given a new target; its starting angle and clock stay.
        _to = result;
    } else {
        write(result);
    }
}

void ShowcaseFoldSpring::land() {
    if (!_springing) return;
    // Cleared before the last write, so a nested call returns at once.
    _springing = false;
    _animation.stop();
    write(_to);
    if (_endPending) {
        _endPending = false;
        _road.end("Fold");
    }
}

void ShowcaseFoldSpring::end() {
    if (_springing) {
        _endPending = true;
        return;
    }
    _road.end("Fold");
}

}  // namespace vd
