// Fires once after a requested delay so that a view can repaint when the next frame of
// something animated is due. It holds at most one timer, always for the earliest moment asked:
// a later request while an earlier one is pending is dropped, and the painter asks again at the
// next paint. UI thread only.
#pragma once

#include "framework/notify/change_notifier.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

namespace vd {

class AnimationClock : public ChangeNotifier {
  public:
    using Now = std::function<std::int64_t()>;  // milliseconds

    explicit AnimationClock(Now now = &AnimationClock::now);

    // The one clock of the process, made at its first use.
    static AnimationClock& instance();
    // Wall-clock milliseconds since the epoch, rounded down.
    static std::int64_t now();

    // Notifies the listeners once, about ms from now (1 ms for 0 or less). Asks from other
    // threads than the clock's are dropped.
    void scheduleRepaintIn(std::int64_t ms);

    // When the pending timer fires, or none.
    std::optional<std::int64_t> due() const { return _due; }

  private:
    Now _now;
    QTimer _timer;
    std::optional<std::int64_t> _due;
};

}  // namespace vd
