/*
 * Keeps the listeners of a provider's value and tells them of changes in two steps. announce marks
 * the dependents dirty and queues the old and new value; deliver later hands the queued changes
 * out in order. Closing a subscription or disposing of the element clears a record's active flag,
 * which deliver checks before each call.
 */
#include "framework/providers/state_element_base.h"

#include "framework/logging/error_sink.h"

#include <algorithm>

namespace vd {

StateElementBase::~StateElementBase() = default;

bool StateElementBase::hasListeners() const { return !_listeners.empty(); }

ProviderSubscription StateElementBase::addUntypedListener(UntypedListener onChange, std::function<void()> onDisposed) {
    auto record = std::make_shared<Record>(Record{std::move(onChange), std::move(onDisposed)});
    _listeners.push_back(record);
    // The closure can outlive this element, so the token is checked before _listeners is touched.
    // Clearing active first also stops a delivery that is looping over its own copy of the list.
    return ProviderSubscription([this, alive = aliveToken(), record] {
        record->active = false;
        if (!alive) return;
        std::erase(_listeners, record);
        noteLostUse();
    });
}

void StateElementBase::announce(std::shared_ptr<const void> previous, std::shared_ptr<const void> next) {
    markDependentsDirty();
    _pending.emplace_back(std::move(previous), std::move(next));
    queueDelivery();
}

void StateElementBase::deliver() {
    // Taken out first: a listener that causes another change queues it for a later delivery
    // instead of growing the list being walked.
    auto pending = std::exchange(_pending, {});
    for (auto& [previous, next] : pending) {
        // Copied for each change, because a callback may add or close listeners.
        auto listeners = _listeners;
        for (auto& record : listeners)
            if (record->active) tell(*record, previous.get(), next.get());
    }
}

// A failing listener must not keep the change from the others.
void StateElementBase::tell(Record& record, const void* previous, const void* next) {
    try {
        record.onChange(previous, next);
    } catch (...) {
        ErrorSink::report(ErrorOrigin::Listener, "ProviderContainer", "A provider listener failed",
                          std::current_exception());
    }
}

void StateElementBase::disposeListeners() {
    // Emptied before the callbacks run, so one that closes its subscription does not alter the
    // list being walked.
    auto listeners = std::exchange(_listeners, {});
    _pending.clear();
    for (auto& record : listeners) {
        record->active = false;
        if (record->onDisposed) record->onDisposed();
    }
}

}  // namespace vd
