/*
 * Holds listeners as shared entries, so a round of calls can go on while the list changes.
 */
#include "framework/notify/change_notifier.h"

#include "framework/logging/error_sink.h"

#include <algorithm>

namespace vd {

Subscription ChangeNotifier::addListener(std::function<void()> listener) {
    auto entry = std::make_shared<Entry>(Entry{std::move(listener)});
    _listeners.push_back(entry);
    return Subscription([this, alive = _alive.token(), entry] {
        // Marked even when erased below, because a running round works on its own copy of the
        // list.
        entry->active = false;
        // The token guards this, which may be gone by now.
        if (alive) std::erase(_listeners, entry);
    });
}

void ChangeNotifier::notifyListeners() {
    const AliveToken alive = _alive.token();
    const auto listeners = _listeners;
    for (const auto& entry : listeners) {
        if (!entry->active) continue;
        try {
            entry->listener();
        } catch (...) {
            ErrorSink::report(ErrorOrigin::Listener, "ChangeNotifier", "A listener failed", std::current_exception());
        }
        if (!alive) return;
    }
}

}  // namespace vd
