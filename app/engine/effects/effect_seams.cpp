/*
 * Holds one shared set of hooks, created on first use; install replaces the whole set.
 */
#include "engine/effects/effect_seams.h"

namespace vd {
namespace {

EffectSeams& installed() {
    static EffectSeams seams;
    return seams;
}

}  // namespace

const EffectSeams& EffectSeams::current() {
    return installed();
}

void EffectSeams::install(EffectSeams seams) {
    installed() = std::move(seams);
}

}  // namespace vd
