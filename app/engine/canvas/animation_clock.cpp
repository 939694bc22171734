#include "engine/canvas/animation_clock.h"

#include <QDateTime>
#include <QThread>

#include <algorithm>

namespace vd {

AnimationClock::AnimationClock(Now now) : _now(std::move(now)) {
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&_timer, &QTimer::timeout, [this] {
        _due.reset();
        notifyListeners();
    });
}

AnimationClock& AnimationClock::instance() {
    static AnimationClock* clock = new AnimationClock();  // lives as long as the process
    return *clock;
}

std::int64_t AnimationClock::now() { return QDateTime::currentMSecsSinceEpoch(); }

void AnimationClock::scheduleRepaintIn(std::int64_t ms) {
    // Only a paint on the UI thread has a view to repaint; the timer lives there too.
    if (QThread::currentThread() != _timer.thread()) return;
    const std::int64_t due = _now() + std::max<std::int64_t>(ms, 1);
    if (_due && _timer.isActive() && *_due <= due) return;
    _timer.stop();
    _due = due;
    _timer.start(int(std::clamp<std::int64_t>(due - _now(), 0, std::int64_t(1) << 30)));
}

}  // namespace vd
