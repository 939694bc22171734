// Announces learn events synchronously, one at a time and in order: an event emitted by a
// listener while it handles another waits until that one has reached every listener.
#pragma once

#include "services/analytics/learn_event.h"

#include <deque>
#include <functional>
#include <vector>

namespace vd {

class LearnEventBus {
  public:
    using Listener = std::function<void(const LearnEvent&)>;

    static LearnEventBus& instance();

    // Answers an id for unsubscribe.
    int subscribe(Listener listener);
    void unsubscribe(int id);

    // ("emit" is taken by Qt.) A failing listener's error reaches the caller; queued events are then dropped.
    void emitEvent(LearnEvent event);

  private:
    void deliver(const LearnEvent& event);

    std::vector<std::pair<int, Listener>> _listeners;
    std::deque<LearnEvent> _queue;
    bool _delivering = false;
    int _nextId = 1;
};

}  // namespace vd
