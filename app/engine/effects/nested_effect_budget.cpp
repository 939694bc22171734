/*
 * Counts the bytes held per thread: a Hold adds to the thread-local total when built and takes the
 * same amount off when destroyed, so it must die on the thread that made it. The test cap alone is
 * shared between threads.
 */
#include "engine/effects/nested_effect_budget.h"

#include <algorithm>
#include <atomic>

namespace vd {
namespace {

struct NestingState {
    std::int64_t held = 0;
    std::int64_t peak = 0;
    bool warned = false;
};

thread_local NestingState nesting;
std::atomic<std::int64_t> capForTesting{0};

}  // namespace

std::int64_t NestedEffectBudget::cap() {
    const std::int64_t override = capForTesting.load(std::memory_order_relaxed);
    return override > 0 ? override : kCapBytes;
}

// Nothing is refused here: a Hold beyond the cap still counts in full and leaves available()
// negative, so the fit has to be checked beforehand.
NestedEffectBudget::Hold::Hold(std::int64_t bytes) : _bytes(std::max<std::int64_t>(bytes, 0)) {
    nesting.held += _bytes;
    nesting.peak = std::max(nesting.peak, nesting.held);
}

NestedEffectBudget::Hold::~Hold() {
    nesting.held -= _bytes;
    if (nesting.held == 0) nesting.warned = false;
}

std::int64_t NestedEffectBudget::available() {
    return cap() - nesting.held;
}

bool NestedEffectBudget::takeWarning() {
    if (nesting.warned) return false;
    // Outside every level nothing would let go of the flag.
    nesting.warned = nesting.held > 0;
    return true;
}

std::int64_t NestedEffectBudget::peakForTesting() {
    return nesting.peak;
}

void NestedEffectBudget::resetPeakForTesting() {
    nesting.peak = nesting.held;
}

void NestedEffectBudget::setCapForTesting(std::int64_t bytes) {
    capForTesting.store(bytes, std::memory_order_relaxed);
}

}  // namespace vd
