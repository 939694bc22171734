/*
 * Reports that nothing is pending, and its wait runs straight to the end without suspending on
 * anything.
 */
#include "engine/image/registries/pending_bakes_registry.h"

namespace vd {

PendingBakesRegistry& PendingBakesRegistry::instance() {
    static PendingBakesRegistry registry;
    return registry;
}

bool PendingBakesRegistry::hasPending() const {
    return false;
}

Task<void> PendingBakesRegistry::awaitAll() {
    co_return;
}

}  // namespace vd
