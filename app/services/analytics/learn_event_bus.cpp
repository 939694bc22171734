/*
 * Hands each learn event to the subscribed listeners on the caller's own stack. The outermost
 * emitEvent does all the work: it delivers its event, then drains what listeners queued meanwhile,
 * with _delivering marking that a drain is running.
 */
#include "services/analytics/learn_event_bus.h"

#include <algorithm>

namespace vd {

LearnEventBus& LearnEventBus::instance() {
    static LearnEventBus bus;
    return bus;
}

int LearnEventBus::subscribe(Listener listener) {
    const int id = _nextId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void LearnEventBus::unsubscribe(int id) {
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

// A listener removed during delivery still gets this event, and one added during it starts with
// the next.
void LearnEventBus::deliver(const LearnEvent& event) {
    // A copy: a listener may subscribe or unsubscribe while it runs.
    const auto listeners = _listeners;
    for (const auto& [id, listener] : listeners) listener(event);
}

void LearnEventBus::emitEvent(LearnEvent event) {
    // A nested call only queues and returns, so its event has not been delivered yet when the
    // listener goes on.
    if (_delivering) {
        _queue.push_back(std::move(event));
        return;
    }
    _delivering = true;
    try {
        deliver(event);
        while (!_queue.empty()) {
            LearnEvent next = std::move(_queue.front());
            _queue.pop_front();
            deliver(next);
        }
    } catch (...) {
        // Without this reset each later emit would only queue.
        _delivering = false;
        _queue.clear();
        throw;
    }
    _delivering = false;
    _queue.clear();
}

}  // namespace vd
