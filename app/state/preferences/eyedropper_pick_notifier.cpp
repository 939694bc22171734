/*
 * Runs one pick at a time as a suspended coroutine: arm() waits on a shared Pick, and endPending()
 * marks it done and resumes the waiter.
 */
#include "state/preferences/eyedropper_pick_notifier.h"

#include <utility>

namespace vd {

template <typename PickT>
struct PickResultAwaiter {
    // Shared ownership keeps the pick alive for await_resume() after endPending() has dropped
    // _pending.
    std::shared_ptr<PickT> pick;
    bool await_ready() const noexcept { return pick->done; }
    void await_suspend(std::coroutine_handle<> handle) { pick->waiter = handle; }
    PickedColor await_resume() const noexcept { return pick->color; }
};

EyedropperPickNotifier::EyedropperPickNotifier() = default;

EyedropperPickNotifier::~EyedropperPickNotifier() {
    endPending();
}

bool EyedropperPickNotifier::build(Ref&) {
    return false;
}

void EyedropperPickNotifier::endPending() {
    // The members are cleared before the waiter resumes, so a resumed caller finds no pending pick
    // and can arm a new one.
    std::shared_ptr<Pick> pick = std::exchange(_pending, nullptr);
    _owner = nullptr;
    _preview = nullptr;
    if (!pick || pick->done) return;
    pick->done = true;
    pick->color.reset();
    if (std::coroutine_handle<> waiter = std::exchange(pick->waiter, nullptr)) waiter.resume();
}

Task<PickedColor> EyedropperPickNotifier::arm(PreviewCallback preview, const void* owner) {
    if (_pending) {
        // complete() clears _owner, so it is copied first for the comparison below.
        const void* previousOwner = _owner;
        complete();
        if (previousOwner == owner) co_return PickedColor{};
    }
    auto pick = std::make_shared<Pick>();
    _pending = pick;
    _owner = owner;
    _preview = std::move(preview);
    setState(true);
    PickResultAwaiter<Pick> result{std::move(pick)};
    co_return co_await result;
}

void EyedropperPickNotifier::complete() {
    // The flag drops before the waiter resumes, so the waiter reads false.
    if (state()) setState(false);
    endPending();
}

bool EyedropperPickNotifier::isArmedBy(const void* owner) const {
    // Without the first test, a null owner would match the cleared _owner.
    return _pending != nullptr && _owner == owner;
}

const NotifierProvider<EyedropperPickNotifier> eyedropperPickActiveProvider;

}  // namespace vd
