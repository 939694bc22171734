#include "editor/viewport/viewport_zoom_animator.h"

#include "engine/canvas/timing_curves.h"

#include <algorithm>

namespace vd {

ViewportZoomAnimator::ViewportZoomAnimator(ViewportSetter apply, std::unique_ptr<FrameTicker> ticker)
    : _apply(std::move(apply)), _ticker(std::move(ticker)) {}

ViewportZoomAnimator::~ViewportZoomAnimator() { dispose(); }

void ViewportZoomAnimator::animate(const ViewportState& from, const ViewportState& target) {
    if (_disposed) return;
    _from = from;
    _target = target;
    // A new transition starts its time afresh, so a re-aimed move is not cut short by the
    // frames the previous one already used.
    _lastTick.reset();
    _accumulated = 0;
    if (_ticker) _ticker->stop();
    advanceTo(0);
    if (_target && _ticker) _ticker->start([this](std::int64_t tickerUs) { onFrame(tickerUs); });
}

void ViewportZoomAnimator::onFrame(std::int64_t tickerUs) {
    const std::int64_t interval = _lastTick ? tickerUs - *_lastTick : tickerUs;
    _lastTick = tickerUs;
    _accumulated += interval;
    advanceTo(_accumulated);
}

void ViewportZoomAnimator::advanceTo(std::int64_t elapsedUs) {
    if (!_from || !_target) return;
    const double t = std::clamp(double(elapsedUs) / double(kDurationUs), 0.0, 1.0);
    if (t >= 1) {
        const ViewportState target = *_target;
        stop();
        _apply(target);
        return;
    }
    const double c = easeOutCubicCurve().valueForProgress(t);
    const ViewportState& from = *_from;
    const ViewportState& to = *_target;
    _apply(to.copyWith(from.pan + (to.pan - from.pan) * c, from.zoom + (to.zoom - from.zoom) * c));
}

void ViewportZoomAnimator::stop() {
    if (_ticker && _ticker->running()) _ticker->stop();
    _from.reset();
    _target.reset();
    _lastTick.reset();
    _accumulated = 0;
}

void ViewportZoomAnimator::dispose() {
    if (_disposed) return;
    stop();
    _ticker.reset();
    _disposed = true;
}

void installViewportZoomAnimator() {
    setViewportAnimatorFactory(
        [](ViewportSetter setter) { return std::make_unique<ViewportZoomAnimator>(std::move(setter)); });
}

}  // namespace vd
