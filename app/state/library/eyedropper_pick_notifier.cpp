#include "state/library/eyedropper_pick_notifier.h"

#include <utility>

namespace vd {

namespace {

struct PendingWait {
    bool* done;
    std::vector<std::coroutine_handle<>>* waiters;
    bool await_ready() const { return *done; }
    void await_suspend(std::coroutine_handle<> handle) const { waiters->push_back(handle); }
    void await_resume() const {}
};

}  // namespace

const Provider<std::shared_ptr<CanvasColorSampler>> canvasColorSamplerProvider([](Ref&) {
    return std::shared_ptr<CanvasColorSampler>();
});
const NotifierProvider<EyedropperPickNotifier> eyedropperPickActiveProvider;

void EyedropperPickNotifier::Pending::resolve(std::optional<uint32_t> value) {
    if (done) return;
    done = true;
    color = value;
    for (auto handle : std::exchange(waiters, {})) handle.resume();
}

EyedropperPickNotifier::~EyedropperPickNotifier() {
    if (auto pending = std::exchange(_pending, nullptr)) pending->resolve(std::nullopt);
}

bool EyedropperPickNotifier::build(Ref& ref) {
    _sampler = ref.read(canvasColorSamplerProvider);
    return false;
}

Task<std::optional<uint32_t>> EyedropperPickNotifier::await(std::shared_ptr<Pending> pending) {
    PendingWait wait{&pending->done, &pending->waiters};
    co_await wait;
    co_return pending->color;
}

Task<std::optional<uint32_t>> EyedropperPickNotifier::arm(std::function<void(uint32_t)>, const void* owner) {
    if (_pending) {
        const bool sameOwner = _owner == owner;
        complete();
        if (sameOwner) {
            auto none = std::make_shared<Pending>();
            none->done = true;
            return await(none);
        }
    }
    _pending = std::make_shared<Pending>();
    _owner = owner;
    if (!state()) setState(true);
    return await(_pending);
}

void EyedropperPickNotifier::complete() {
    auto pending = std::exchange(_pending, nullptr);
    _owner = nullptr;
    if (state()) setState(false);
    if (pending) pending->resolve(std::nullopt);
}

}  // namespace vd
