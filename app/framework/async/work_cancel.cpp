#include "framework/async/work_cancel.h"

namespace vd {
namespace {

const AsyncSlot<WorkCancelFlag>& workCancelSlot() {
    static const AsyncSlot<WorkCancelFlag> slot{nullptr};
    return slot;
}

}  // namespace

WorkCancelFlag currentWorkCancelFlag() {
    return workCancelSlot().get();
}

bool workCancelled(const WorkCancelFlag& flag) {
    return flag && flag->load(std::memory_order_relaxed);
}

bool workCancelled() {
    return workCancelled(currentWorkCancelFlag());
}

void throwIfWorkCancelled() {
    if (workCancelled()) throw WorkCancelled();
}

WorkCancelScope::WorkCancelScope(WorkCancelFlag flag)
    : _scope(workCancelSlot(), flag ? std::move(flag) : currentWorkCancelFlag()) {}

}  // namespace vd
